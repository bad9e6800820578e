/*
 * Looks up "name=value" settings and matches country codes, trimming spaces and tabs around both.
 */
#include "ads/AdManagerConfiguration.h"

#include <algorithm>
#include <cctype>

namespace sh {
namespace {
std::string Upper(std::string s) {
  // toupper needs a value in unsigned char range; a negative char would be undefined behaviour.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}
}  // namespace

std::string AdParameter(const std::vector<std::string>& parameters, const std::string& name,
                        const std::string& fallback) {
  for (const std::string& p : parameters) {
    // Splits at the first '=', so a value may contain more of them; the first entry with the name
    // wins.
    const auto eq = p.find('=');
    if (eq != std::string::npos && Trim(p.substr(0, eq)) == name) return Trim(p.substr(eq + 1));
  }
  return fallback;
}

bool IsGDPRCountry(const AdManagerConfiguration& configuration, const std::string& countryCode) {
  const std::string code = Upper(Trim(countryCode));
  // Without this a blank entry in the list would match an unknown country.
  if (code.empty()) return false;
  return std::any_of(configuration.GDPRCountries.begin(), configuration.GDPRCountries.end(),
                     [&](const std::string& c) { return Upper(Trim(c)) == code; });
}

}  // namespace sh
