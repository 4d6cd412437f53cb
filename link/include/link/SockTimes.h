#pragma once
// Every interval of the socket engine and of the client links over it, in
// milliseconds. The defaults are the design's own; tests shorten them so that
// a link's whole life fits in a fraction of a second. Fixed when the
// interface is constructed.

struct stuSockTimes {
  int handOverMs = 5000;        // engine: ended links go to the wait thread
  int scheduleMs = 1000;        // engine: scan of the delayed connects
  int setupStepMs = 70;         // connect thread: TLS steps and set-up time-outs
  int connectWaitMs = 100;      // connect thread: longest wait for connects to complete
  int acceptWaitMs = 500;       // accept thread: longest wait for a connection
  int acceptRetryMs = 2000;     // accept thread: pause after a failed accept
  int watchdogMs = 2000;        // receive thread: check for a link that ended
  int recvWaitMs = 500;         // receive thread: longest wait for data
  int sendWaitMs = 500;         // send thread: longest wait for packets or for room
  int heartbeatCheckMs = 1000;  // send thread: idle check
  int reapTickMs = 2000;        // wait thread: scan of ended links
  int reapGraceMs = 5000;       // wait thread: age of an ended link before it is joined
  int reconnectMs = 5000;       // client link: after a loss or a failed connect
  int reconnectPauseMs = 500;   // client link: pause before the reconnect itself
  int linkSwitchMs = 2000;      // client link: check for a server that stopped answering
  int unansweredMs = 8000;      // client link: a send unanswered this long leaves the server
  int exitPauseMs = 1000;       // client link: pause on exit, cut short by a stop
};
