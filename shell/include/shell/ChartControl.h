// The market chart control in the toolkit's factory. Kept apart from the
// stores' headers: the chart's records and the issue-market store's records
// describe the same data under the same names.
#pragma once

// Puts "tradechart" into the toolkit's control factory; once, after the toolkit is created.
void RegisterChartControl();
