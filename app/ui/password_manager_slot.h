// The application's place for the password manager. Until the manager's logic
// is wired in, this stand-in is never logged in and its login does not
// succeed, so every KRN file asks for its password. CKorrinApp holds exactly
// one, reached through GetPasswordManager(); replace the type behind
// AppPasswordManager when the real manager arrives.
#pragma once

#include <string>

class PasswordManagerPlaceholder {
 public:
  [[nodiscard]] bool IsLoggedIn() const { return loggedIn_; }
  // Shows the login in the real manager; the stand-in has no store to open.
  bool Login() { return false; }
  void Logout() { loggedIn_ = false; }

  // For tests of the commands that depend on the login state.
  void SetLoggedInForTesting(bool loggedIn) { loggedIn_ = loggedIn; }

 private:
  bool loggedIn_ = false;
};

using AppPasswordManager = PasswordManagerPlaceholder;
