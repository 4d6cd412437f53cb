// The customer report (50013 -> 50014): one of every kind of row a report
// shows, for the sections the request asks for, echoing its show-term bits.
#pragma once

namespace exsim {

class ExchangeSim;

void InstallReportAnswer(ExchangeSim& sim);

}  // namespace exsim
