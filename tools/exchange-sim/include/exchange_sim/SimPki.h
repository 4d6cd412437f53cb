// A throw-away PKI for the trade link, made with the `openssl` command in a
// folder of the caller's choice: a CA, a server certificate signed by it
// (carrying the extension 1.2.86.100.4.3.2), the client's "client.pem"
// (certificate and key, the key under a pass phrase), and the bad cases a
// client must refuse: a rogue CA with a server and a client certificate of
// its own, and an expired server certificate. Every private key (and every
// .pem holding one) is readable by its owner only.
#pragma once

#include <optional>
#include <string>

namespace exsim {

struct SimPki {
  std::string dir;
  std::string caCert;             // ca.cer
  std::string serverCert;         // signed by the CA, expires 2049-12-31, carries the extension
  std::string serverKey;
  std::string serverNoExtCert;    // signed by the CA, same key, no extension
  std::string expiredServerCert;  // signed by the CA, same key, expired 2020-01-01
  std::string rogueCaCert;
  std::string rogueServerCert;    // signed by the rogue CA, same key
  std::string rsaServerCert;      // signed by the CA, an RSA key: for suites without forward secrecy
  std::string rsaServerKey;
  std::string clientPem;          // client.pem: certificate + encrypted key
  std::string rogueClientPem;     // a client certificate signed by the rogue CA, same pass phrase
  std::string clientPass;         // the key's pass phrase
  std::string extText;            // the PrintableString in the server's extension
  std::string serverExpiry;       // "20491231"
};

// Creates the files in `dir` (which must exist). Empty with *error set when
// an `openssl` run fails.
std::optional<SimPki> MakeSimPki(const std::string& dir, std::string* error);

// A scenario text that serves the trade link with this PKI's server
// certificate and requires clients of its CA.
std::string PkiScenarioText(const SimPki& pki, const std::string& serverCert);

}  // namespace exsim
