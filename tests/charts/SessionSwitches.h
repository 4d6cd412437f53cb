// The session's switches the chart tests set, apart from the chart's
// records, whose names the session's records share.
#pragma once

// The skin value "ShowHisTDate" as start-up reads it into the session.
void SetShowHisTDate(int value);
