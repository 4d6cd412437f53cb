// One PKI for the whole test program, made on first use in a temporary
// folder and removed when the program ends.
#pragma once

#include "exchange_sim/SimPki.h"

// The PKI, or null when `openssl` failed (the failure is printed).
const exsim::SimPki* SharedPki();
