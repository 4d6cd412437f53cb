// The session configured from the program folder's "config.ini", as the
// log-in dialog does before the first log-in: the settings store is opened
// and the "System" section loaded (an empty or missing "Type" is "1", the
// ordinary customer).
#pragma once

class CDataProcess;

void LoadProgramConfig(CDataProcess& session);
