// What the document, its view and the main frame need of the application:
// the status line and panes, the owner name, the password manager with its off flag,
// the settings, the printer and the prompts. The application hands itself to
// them through this interface, so none of the three knows the others' owner.
#pragma once

#include <string>

class CSettingsStore;
class PasswordManager;
class Prompts;
class QPrinter;
class QString;

class ShellServices {
 public:
  virtual ~ShellServices() = default;

  // Shows `text` in the status bar at once; nothing before the main window
  // exists.
  virtual void SetStatusText(const QString& text) = 0;
  // The view's zoom and its position in the folder, each in its status pane.
  virtual void SetZoomText(const QString& text) = 0;
  virtual void SetPositionText(const QString& text) = 0;
  // The machine owner's name for new KRN file ids; empty when unknown.
  [[nodiscard]] virtual std::string GetOwnerName() const = 0;

  [[nodiscard]] virtual PasswordManager& GetPasswordManager() = 0;
  [[nodiscard]] virtual const PasswordManager& GetPasswordManager() const = 0;
  [[nodiscard]] virtual bool IsPasswordManagerDisabled() const = 0;
  virtual void SetPasswordManagerDisabled(bool disabled) = 0;

  [[nodiscard]] virtual CSettingsStore& GetSettings() = 0;
  [[nodiscard]] virtual const CSettingsStore& GetSettings() const = 0;
  // The printer whose setup Print Setup changes and printing uses.
  [[nodiscard]] virtual QPrinter* GetPrinter() = 0;
  [[nodiscard]] virtual Prompts& GetPrompts() = 0;

 protected:
  ShellServices() = default;
  ShellServices(const ShellServices&) = default;
  ShellServices& operator=(const ShellServices&) = default;
};
