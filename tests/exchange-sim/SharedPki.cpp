/*
 * Builds the PKI in a fresh temporary folder on the first call and returns the same one from then
 * on; a failed attempt is kept too and gives null each time.
 */
#include "SharedPki.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

struct PkiHolder {
  std::string dir;
  std::optional<exsim::SimPki> pki;
  PkiHolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "korvane-pki-XXXXXX").string();
    if (!mkdtemp(templ.data())) return;
    dir = templ;
    std::string error;
    pki = exsim::MakeSimPki(dir, &error);
    if (!pki) std::fprintf(stderr, "PKI: %s\n", error.c_str());
  }
  ~PkiHolder() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

}  // namespace

const exsim::SimPki* SharedPki() {
  static PkiHolder holder;
  return holder.pki ? &*holder.pki : nullptr;
}
