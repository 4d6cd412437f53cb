/*
 * Creates a set of test keys and certificates in a directory by running the openssl command.
 * Builder offers the three steps, making a key, making a certificate authority and signing a
 * certificate, and MakeSimPki chains them so that the first failure stops the rest. The steps pass
 * results to each other as files with agreed names, so an authority and a key must exist before a
 * signature uses them. The caller gets back paths, the client passphrase and the values it can
 * expect in the server certificate.
 */
#include "exchange_sim/SimPki.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <vector>

extern char** environ;

namespace exsim {
namespace {

// Encrypts the client key and is also returned in clientPass, so that both sides use the same
// value.
constexpr const char* kPass = "123456";
// Goes into an extra extension of server.cer and is returned in extText for comparison; the other
// server certificates lack it.
constexpr const char* kExtText = "KV-SIM-0001";

// Runs openssl with these arguments, without a shell, output discarded.
bool RunOpenssl(std::initializer_list<std::string> args, std::string* error) {
  std::vector<std::string> argv{"openssl"};
  argv.insert(argv.end(), args);
  // The pointers are taken only once argv is complete, as a growing vector could move the strings.
  // The list must end with a null pointer.
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // Searches PATH for the program and returns an error number instead of setting errno.
  int rc = posix_spawnp(&pid, "openssl", &actions, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // Only a normal exit with status 0 counts as success; a child ended by a signal is a failure
  // too.
  if (rc == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
    return true;
  if (error) {
    *error = "openssl";
    // Names at most three arguments, as in "openssl genpkey -algorithm EC failed", so the message
    // ends before any passphrase argument.
    for (size_t i = 1; i < argv.size() && i < 4; ++i) *error += " " + argv[i];
    *error += " failed";
  }
  return false;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

// An empty file readable by its owner only, made before a key is written into
// it: the openssl command and the stream above keep the mode of a file they
// overwrite, so the key is never readable by others, not even for a moment.
bool MakePrivateFile(const std::string& path) {
  ::unlink(path.c_str());
  // O_EXCL makes this fail if something has appeared at the path since the unlink, so the file is
  // certain to be new.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The mode given to open is reduced by the umask; this sets it exactly.
  const bool ok = ::fchmod(fd, 0600) == 0;
  ::close(fd);
  return ok;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Takes names relative to dir and turns them into paths with P. The error pointer may be null.
struct Builder {
  std::string dir;
  std::string* error;

  std::string P(const std::string& name) const { return dir + "/" + name; }

  // The private file is made first and openssl then overwrites it. The RSA case is decided before
  // encrypted is looked at, so an RSA key is written unencrypted whatever that flag says.
  bool Key(const std::string& name, bool encrypted, const char* algorithm = "EC") {
    if (!MakePrivateFile(P(name))) {
      if (error) *error = "cannot create " + name;
      return false;
    }
    if (std::string(algorithm) == "RSA")
      return RunOpenssl({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", P(name)},
                        error);
    if (encrypted)
      return RunOpenssl({"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256",
                         "-aes-256-cbc", "-pass", std::string("pass:") + kPass, "-out", P(name)},
                        error);
    return RunOpenssl({"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256",
                       "-out", P(name)},
                      error);
  }

  // Leaves four files under the name: key, self-signed certificate, empty index and configuration.
  // Sign needs the last two, because the openssl ca command keeps a database of what it issued.
  // Serial numbers are random, so no serial file is required.
  bool Ca(const std::string& name, const std::string& subject) {
    return Key(name + ".key", false) &&
           RunOpenssl({"req", "-x509", "-new", "-key", P(name + ".key"), "-subj", subject, "-days",
                       "9000", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                       "keyUsage=critical,keyCertSign,cRLSign", "-out", P(name + ".cer")},
                      error) &&
           WriteText(P(name + ".index"), "") &&
           WriteText(P(name + ".cnf"), "[ca]\ndefault_ca = sim\n[sim]\ndatabase = " +
                                           P(name + ".index") + "\nnew_certs_dir = " + dir +
                                           "\nrand_serial = yes\ndefault_md = sha256\n"
                                           "policy = pol\nunique_subject = no\n"
                                           "[pol]\ncountryName = optional\norganizationName = optional\n"
                                           "commonName = supplied\n");
  }

  // Signs a request for `key` with CA `ca` between the two dates (YYMMDDHHMMSSZ).
  bool Sign(const std::string& ca, const std::string& key, bool keyEncrypted,
            const std::string& subject, const std::string& extensions, const std::string& start,
            const std::string& end, const std::string& out) {
    // The request and extension files are named after the output, so several certificates for one
    // key do not overwrite each other's files.
    std::string csr = P(out + ".csr");
    std::string ext = P(out + ".ext");
    // The section name must match the one given to -extensions below.
    if (!WriteText(ext, "[x]\n" + extensions)) return false;
    // An encrypted key needs its passphrase on the command line, as openssl would otherwise ask
    // for it.
    bool ok = keyEncrypted
                  ? RunOpenssl({"req", "-new", "-key", P(key), "-passin",
                                std::string("pass:") + kPass, "-subj", subject, "-out", csr},
                               error)
                  : RunOpenssl({"req", "-new", "-key", P(key), "-subj", subject, "-out", csr}, error);
    // The ca command takes exact start and end times, which makes it possible to issue a
    // certificate that has already expired.
    return ok && RunOpenssl({"ca", "-batch", "-config", P(ca + ".cnf"), "-cert", P(ca + ".cer"),
                             "-keyfile", P(ca + ".key"), "-in", csr, "-out", P(out), "-notext",
                             "-startdate", start, "-enddate", end, "-extfile", ext,
                             "-extensions", "x"},
                            error);
  }
};

}  // namespace

// Returns nothing on failure, and files made up to then stay in the directory.
std::optional<SimPki> MakeSimPki(const std::string& dir, std::string* error) {
  Builder b{dir, error};
  const std::string serverExt =
      "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nsubjectAltName=IP:127.0.0.1\n";
  const std::string clientExt = "basicConstraints=CA:FALSE\nextendedKeyUsage=clientAuth\n";
  const std::string start = "200101000000Z";
  // In this form two-digit years below 50 belong to this century, so 49 is the last one usable.
  // The day must agree with serverExpiry below.
  const std::string end = "491231235959Z";
  SimPki pki;
  pki.dir = dir;
  pki.clientPass = kPass;
  pki.extText = kExtText;
  pki.serverExpiry = "20491231";
  // One server key serves the normal, extensionless, expired and rogue certificates, so they can
  // be swapped without changing the key; the RSA certificate has its own. The rogue server
  // certificate carries the same common name as the normal one and differs by its issuer.
  bool ok =
      b.Ca("ca", "/C=CN/O=Korvane Sim/CN=Korvane Sim CA") &&
      b.Ca("rogue", "/C=CN/O=Rogue/CN=Rogue CA") && b.Key("server.key", false) &&
      b.Sign("ca", "server.key", false, "/C=CN/O=Korvane Sim/CN=trade.sim",
             serverExt + "1.2.86.100.4.3.2=ASN1:PRINTABLESTRING:" + kExtText + "\n", start, end,
             "server.cer") &&
      b.Sign("ca", "server.key", false, "/C=CN/O=Korvane Sim/CN=noext.sim", serverExt, start, end,
             "server_noext.cer") &&
      b.Sign("ca", "server.key", false, "/C=CN/O=Korvane Sim/CN=expired.sim", serverExt,
             "190101000000Z", "200101000000Z", "server_expired.cer") &&
      b.Sign("rogue", "server.key", false, "/C=CN/O=Rogue/CN=trade.sim", serverExt, start, end,
             "server_rogue.cer") &&
      b.Key("server_rsa.key", false, "RSA") &&
      b.Sign("ca", "server_rsa.key", false, "/C=CN/O=Korvane Sim/CN=rsa.sim", serverExt, start, end,
             "server_rsa.cer") &&
      b.Key("client.key", true) &&
      b.Sign("ca", "client.key", true, "/C=CN/O=Korvane Sim/CN=client", clientExt, start, end,
             "client.cer") &&
      b.Sign("rogue", "client.key", true, "/C=CN/O=Rogue/CN=client", clientExt, start, end,
             "client_rogue.cer");
  if (!ok) return std::nullopt;
  // This text is still encrypted, so the files built from it need clientPass. Both client
  // certificates belong to this one key.
  std::string key = ReadText(b.P("client.key"));
  if (!MakePrivateFile(b.P("client.pem")) || !MakePrivateFile(b.P("client_rogue.pem")) ||
      !WriteText(b.P("client.pem"), ReadText(b.P("client.cer")) + key) ||
      !WriteText(b.P("client_rogue.pem"), ReadText(b.P("client_rogue.cer")) + key)) {
    if (error) *error = "cannot write client.pem";
    return std::nullopt;
  }
  pki.caCert = b.P("ca.cer");
  pki.serverCert = b.P("server.cer");
  pki.serverKey = b.P("server.key");
  pki.serverNoExtCert = b.P("server_noext.cer");
  pki.expiredServerCert = b.P("server_expired.cer");
  pki.rogueCaCert = b.P("rogue.cer");
  pki.rogueServerCert = b.P("server_rogue.cer");
  pki.rsaServerCert = b.P("server_rsa.cer");
  pki.rsaServerKey = b.P("server_rsa.key");
  pki.clientPem = b.P("client.pem");
  pki.rogueClientPem = b.P("client_rogue.pem");
  return pki;
}

// Always names pki.serverKey, so serverCert must be one issued for that key; the RSA certificate
// does not fit.
std::string PkiScenarioText(const SimPki& pki, const std::string& serverCert) {
  return "[trade]\ncert = " + serverCert + "\nkey = " + pki.serverKey + "\nca = " + pki.caCert +
         "\n";
}

}  // namespace exsim
