// The viewer speaks the user's language: in German the menus, the commands'
// prompts, the dialogs and the document's texts are German, with their
// mnemonics, shortcuts and arguments in place, and every text of the German
// catalogue is translated. Without a translation the texts are the English
// ones the other tests hold them to.
#include <fstream>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QMenuBar>
#include <QTranslator>

#include "app/core/image/image_error_box.h"
#include "app/core/image/image_types.h"
#include "app/core/image/unreadable_file.h"
#include "app/core/translated_text.h"
#include "app/ui/desktop/file_type_registration.h"
#include "app/ui/dialogs/overwrite_dialog.h"
#include "app/ui/dialogs/password_dialogs.h"
#include "app/ui/shell/app_texts.h"
#include "app/ui/shell/command_table.h"
#include "app/ui/shell/translations.h"
#include "protect/sealed/sealed_format.h"
#include "tests/support/app_ui_fixture.h"
#include "tests/support/test_paths.h"

namespace {

class TranslationsTest : public AppUiTest {
 protected:
  void TearDown() override {
    for (QTranslator* t : app_->findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(t);
      delete t;
    }
    AppUiTest::TearDown();
  }
};

TEST_F(TranslationsTest, GermanTextsReplaceTheEnglishOnes) {
  EXPECT_EQ(UntitledTitle(), QStringLiteral("Untitled")) << "no translation before";
  EXPECT_EQ(ImageErrorMessage("a.png", kErrReadFile, false), "a.png\nError : Unable to read file");
  ASSERT_EQ(InstallTranslations(*app_, QLocale(QLocale::German, QLocale::Germany)),
            QStringLiteral("de"));

  QStringList titles;
  for (const MenuPopup& popup : MainMenu()) titles << MenuTitle(popup);
  EXPECT_EQ(titles, (QStringList{QStringLiteral("&Datei"), QStringLiteral("&Bild"),
                                 QStringLiteral("&Passwort-Manager"), QStringLiteral("Dia&schau"),
                                 QStringLiteral("&Ansicht"), QStringLiteral("&Hilfe")}));
  const CommandInfo* open = nullptr;
  for (const CommandInfo& info : AllCommands())
    if (info.objectName == "fileOpen") open = &info;
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(MenuText(*open), QStringLiteral("Ö&ffnen...\tStrg+O"))
      << "mnemonic and shortcut, named as German keyboards name it";
  EXPECT_EQ(PromptText(*open), QStringLiteral("Eine vorhandene Bilddatei öffnen"));
  EXPECT_EQ(TooltipText(*open), QStringLiteral("Öffnen"));
  EXPECT_EQ(UntitledTitle(), QStringLiteral("Unbenannt"));
  // The logic's texts below the widgets, the argument where German puts it.
  EXPECT_EQ(Translated("PasswordManager", "The file %1 already exists. Do you want to overwrite?",
                       "/home/a/0123456789ab.ksf"),
            "Die Datei /home/a/0123456789ab.ksf gibt es schon. Möchten Sie sie überschreiben?");
  // The library's texts too, in the error box.
  EXPECT_EQ(ImageErrorMessage("a.png", kErrReadFile, true),
            "a.png\nFehler: Die Datei kann nicht gelesen werden\nDrücken Sie OK, um fortzufahren");

  // And why a KRN file does not read, in the krn tool's words.
  EXPECT_EQ(ImageErrorMessage("a.krn", kErrKrnDecompress, false, ReadDetails{0, 6}),
            "a.krn\nFehler: Die Datei ist beschädigt: Ihr Passwort passt (ihr Kopf lässt sich "
            "lesen), aber Zeile 7 lässt sich nicht entpacken.");

  // The file types the save dialog offers.
  const std::vector<ImageFileFilter> types = ImageFileFilters(ImageFileDialog::Save);
  ASSERT_GT(types.size(), 2U);
  EXPECT_EQ(types.front().text.rfind("Bilddateien (krn,", 0), 0U) << types.front().text;
  EXPECT_EQ(types[1].text, "Korrin-Dateien (*.KRN)");
  EXPECT_EQ(types.back().text, "Alle Dateien (*.*)");

  // What a file no reader takes holds, in one sentence of the catalogue.
  {
    testpaths::ScratchDir scratch;
    const std::string psd = scratch.file("scan.psd");
    std::ofstream(psd, std::ios::binary) << "8BPS" << std::string(100, 'x');
    EXPECT_EQ(ImageErrorMessage(psd, kErrUnreadableType, false),
              psd + ": ein PSD-Dokument, das Korrin nicht lesen kann");
    EXPECT_EQ(UnreadableFileText(scratch.file("missing")).rfind("kann nicht geöffnet werden (", 0),
              0u);
  }

  // And why a sealed file does not open.
  EXPECT_EQ(Translated("SealedStatus", sealed::StatusText(sealed::Status::WrongPassword)),
            "falsches Passwort");

  CFilePasswordDialog password;
  EXPECT_EQ(password.windowTitle(), QStringLiteral("Passwort der Datei eingeben"));
  EXPECT_EQ(password.RememberBox()->text(), QStringLiteral("Dieses Passwort &merken"));
  // Qt's own catalogue gives the standard buttons theirs.
  QStringList buttons;
  for (QAbstractButton* button : password.findChild<QDialogButtonBox*>()->buttons())
    buttons << button->text();
  EXPECT_TRUE(buttons.contains(QStringLiteral("Abbrechen"))) << buttons.join(',').toStdString();
  COverwriteDialog overwrite(QStringLiteral("a.krn"));
  EXPECT_EQ(overwrite.windowTitle(), QStringLiteral("Überschreiben bestätigen"));

  // The main window made now carries the German menus.
  ASSERT_EQ(Start(), CKorrinApp::StartResult::Run);
  QStringList shown;
  for (QAction* menu : Frame()->findChild<QMenuBar*>()->actions()) shown << menu->text();
  EXPECT_EQ(shown, titles);
}

// Desktop files carry every language at once, whatever the viewer speaks.
TEST_F(TranslationsTest, TheDesktopEntryAndTheFileTypeCarryTheirGermanTexts) {
  const FileTypeRegistration reg = ApplicationFileType(QStringLiteral("/usr/bin/korrin"));
  const QString entry = DesktopEntryText(reg, false);
  EXPECT_TRUE(entry.contains(
      QStringLiteral("\nGenericName=Image Viewer\nGenericName[de]=Bildbetrachter\n")))
      << entry.toStdString();
  EXPECT_TRUE(entry.contains(QStringLiteral("\nComment[de]=Bilder ansehen und privat halten\n")));
  EXPECT_TRUE(
      DesktopEntryText(reg, true).contains(QStringLiteral("\nName[de]=Mit Korrin drucken\n")));
  EXPECT_TRUE(MimePackageText(reg).contains(
      QStringLiteral("<comment xml:lang=\"de\">Korrin-Datei</comment>")));
}

TEST_F(TranslationsTest, TheGermanCatalogueIsComplete) {
  QFile ts(QStringLiteral(KORRIN_TRANSLATIONS "/korrin_de.ts"));
  ASSERT_TRUE(ts.open(QIODevice::ReadOnly));
  const QByteArray text = ts.readAll();
  EXPECT_GT(text.count("<message>"), 100);
  EXPECT_EQ(text.count("type=\"unfinished\""), 0)
      << "texts without German: run translations/fill_de.py after adding them there";
}

}  // namespace
