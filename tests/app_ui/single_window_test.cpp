// One window: a second start of the viewer with a file opens it in the
// window already running, over a socket in the user's runtime folder; a
// runtime folder others may reach, or a socket there that is not the user's
// own, is never used.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <iostream>
#include <optional>

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include "app/core/settings/recent_files.h"
#include "app/core/settings/settings_store.h"
#include "app/ui/desktop/single_window.h"
#include "tests/support/app_ui_dialog_actions.h"
#include "tests/support/test_paths.h"
#include "tests/support/wait_until.h"

namespace {

// A short folder of its own under /tmp (socket paths are short), mode 0700,
// set as XDG_RUNTIME_DIR while the test runs.
class RuntimeFolder {
 public:
  RuntimeFolder() {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal. If it fails, path_ stays empty, and the tests check for that through
    // the path or the socket name.
    char name[] = "/tmp/krt-XXXXXX";
    if (mkdtemp(name) != nullptr) path_ = name;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // The old value is copied before setenv below, which may invalidate the pointer getenv
    // returned.
    if (old != nullptr) old_ = old;
    setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
  }
  // A copy would restore the variable and delete the folder a second time, so copying is ruled
  // out.
  RuntimeFolder(const RuntimeFolder&) = delete;
  RuntimeFolder& operator=(const RuntimeFolder&) = delete;
  ~RuntimeFolder() {
    // The optional tells a variable that was unset from one that was set but empty, and each is
    // put back as it was.
    if (old_) {
      setenv("XDG_RUNTIME_DIR", old_->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    std::error_code ec;
    // The overload with an error code is used because an exception leaving a destructor would end
    // the program.
    std::filesystem::remove_all(path_, ec);
  }
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::optional<std::string> old_;
};

// Hands `file` over from another thread while this one serves the socket.
bool HandOver(const QString& socket, const QString& file) {
  // The sender blocks until it has an answer, while the server needs this thread's event loop to
  // give one. Calling it directly here would leave both waiting, so it runs on its own thread and
  // the loop below alternates between a 5 ms wait and up to 5 ms of events.
  auto sent = std::async(std::launch::async,
                         [socket, file] { return HandFileToRunningViewer(socket, file, 5000); });
  while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return sent.get();
}

TEST(SingleWindowTest, TheSocketLivesOnlyInAPrivateRuntimeFolder) {
  RuntimeFolder runtime;
  ASSERT_FALSE(runtime.path().empty());
  const QString path = SingleWindowSocketPath(QStringLiteral("/home/a/.config/korrin"));
  EXPECT_TRUE(path.startsWith(QString::fromStdString(runtime.path()) + "/korrin-"))
      << path.toStdString();
  EXPECT_NE(SingleWindowSocketPath(QStringLiteral("/home/b/.config/korrin")), path)
      << "a viewer of other settings is another viewer";

  // Mode 0750 lets the group read and enter the folder, which is already enough for an empty path.
  ASSERT_EQ(chmod(runtime.path().c_str(), 0750), 0);
  EXPECT_TRUE(SingleWindowSocketPath(QStringLiteral("/a")).isEmpty()) << "others may enter it";
  // The mode is put right again so that the link is the one thing left to refuse in the next
  // check.
  ASSERT_EQ(chmod(runtime.path().c_str(), 0700), 0);
  const std::string link = runtime.path() + "-link";
  ASSERT_EQ(symlink(runtime.path().c_str(), link.c_str()), 0);
  setenv("XDG_RUNTIME_DIR", link.c_str(), 1);
  EXPECT_TRUE(SingleWindowSocketPath(QStringLiteral("/a")).isEmpty()) << "a link may be swapped";
  // The link lies beside the folder, not in it, so removing the folder would leave it behind.
  unlink(link.c_str());
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_TRUE(SingleWindowSocketPath(QStringLiteral("/a")).isEmpty());
}

TEST(SingleWindowTest, TheRunningViewerTakesOrRefusesAFile) {
  // Declared before any server, so it is destroyed after them and the folder still exists when
  // they clean up their socket.
  RuntimeFolder runtime;
  const QString socket = SingleWindowSocketPath(QStringLiteral("/a"));
  ASSERT_FALSE(socket.isEmpty());
  EXPECT_FALSE(HandOver(socket, QStringLiteral("/tmp/x.png"))) << "no viewer runs";

  QStringList taken;
  // The handler returns this flag, and it travels back over the socket as the result of HandOver.
  bool willing = true;
  {
    SingleWindowServer server(socket, [&](const QString& file) {
      taken << file;
      return willing;
    });
    ASSERT_TRUE(server.Listening());
    // The space, the line break and the letter outside ASCII must all arrive unchanged, so a path
    // cannot be taken to end at a newline.
    EXPECT_TRUE(HandOver(socket, QString::fromUtf8("/tmp/ä b\nc.png")));
    willing = false;
    EXPECT_FALSE(HandOver(socket, QStringLiteral("/tmp/busy.png"))) << "a busy viewer says no";
    // The busy file is in the list too: refusal is the handler's answer after it has seen the
    // path, not a failure to deliver it.
    EXPECT_EQ(taken, (QStringList{QString::fromUtf8("/tmp/ä b\nc.png"), "/tmp/busy.png"}));

    SingleWindowServer second(socket, nullptr);
    EXPECT_FALSE(second.Listening()) << "the socket of a viewer that answers stays its own";
  }
  EXPECT_FALSE(QFileInfo::exists(socket)) << "removed when the viewer ends";

  // A socket left by a viewer that ended without removing it is taken over.
  {
    // A socket file with no one listening.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte less than the field is copied, so the last zero from the initialiser above stays as
    // the terminator.
    std::strncpy(address.sun_path, socket.toLocal8Bit().constData(), sizeof address.sun_path - 1);
    // bind alone creates the socket file. Without listen a connection is refused, and closing the
    // descriptor leaves the file in place, as after a viewer that died.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  ASSERT_TRUE(QFileInfo::exists(socket));
  SingleWindowServer revived(socket, [](const QString&) { return true; });
  EXPECT_TRUE(revived.Listening());
}

// A socket another user owns, or one others may write, is never used, nor
// replaced.
TEST(SingleWindowTest, ASocketThatIsNotOursIsNeitherUsedNorReplaced) {
  RuntimeFolder runtime;
  const QString socket = SingleWindowSocketPath(QStringLiteral("/a"));
  ASSERT_FALSE(socket.isEmpty());
  const std::string local = socket.toStdString();
  struct Case {
    const char* what;
    bool needsRoot;
  };
  for (const Case& c : {Case{"writable by others", false}, Case{"another user's", true}}) {
    // This case is passed over with continue and not by skipping the test, so the case that needs
    // no root still counts.
    if (c.needsRoot && geteuid() != 0) {
      std::cout << "skipped: " << c.what << " needs root\n";
      continue;
    }
    // The impostor really listens, so a connection would succeed if it were tried. A refusal must
    // therefore come from looking at the socket's owner and mode first.
    QLocalServer impostor;
    ASSERT_TRUE(impostor.listen(socket)) << c.what;
    if (c.needsRoot) {
      // The test runs as root here, so any owner other than 0 is another user.
      ASSERT_EQ(chown(local.c_str(), 65534, 65534), 0);
    } else {
      ASSERT_EQ(chmod(local.c_str(), 0777), 0);
    }
    EXPECT_FALSE(HandOver(socket, QStringLiteral("/tmp/secret.png"))) << c.what;
    // Delivers a connection that might still be queued, so that the check below cannot pass merely
    // because it came too early.
    QCoreApplication::processEvents();
    EXPECT_FALSE(impostor.hasPendingConnections()) << c.what << ": not even connected to";
    SingleWindowServer server(socket, nullptr);
    EXPECT_FALSE(server.Listening()) << c.what;
    EXPECT_TRUE(impostor.isListening()) << c.what << ": left in place";
    impostor.close();
    // Frees the name for the next case. remove does not throw when close has already taken the
    // file away.
    std::filesystem::remove(local);
  }
}

#ifdef KORRIN_VIEWER_PROGRAM
TEST(SingleWindowTest, ASecondStartOpensItsFileInTheFirstWindow) {
  RuntimeFolder runtime;
  testpaths::ScratchDir home;
  const std::string first = home.file("first.png");
  const std::string second = home.file("second.png");
  uitest::WriteImageFile(first, 20, 10, kImageTypePng);
  uitest::WriteImageFile(second, 10, 20, kImageTypePng);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // Both processes get the same settings folder and runtime folder, and so work out the same
  // socket path; a different settings folder would make the second start a viewer of its own.
  env.insert(QStringLiteral("KORRIN_HOME"), QString::fromStdString(home.file("config")));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.path()));
  QProcess viewer;
  viewer.setProcessEnvironment(env);
  viewer.start(QStringLiteral(KORRIN_VIEWER_PROGRAM), {QString::fromStdString(first)});
  ASSERT_TRUE(viewer.waitForStarted(10000));
  // It listens once its window is up.
  ASSERT_TRUE(uitest::WaitUntil(
      [&] {
        // Sockets are neither plain files nor folders, so the listing has to ask for system
        // entries to see them.
        return !QDir(QString::fromStdString(runtime.path()))
                    .entryList({QStringLiteral("korrin-*.socket")}, QDir::System)
                    .isEmpty();
      },
      20000));
  QProcess again;
  again.setProcessEnvironment(env);
  again.start(QStringLiteral(KORRIN_VIEWER_PROGRAM), {QString::fromStdString(second)});
  // Without the first window it would stay with a window of its own.
  ASSERT_TRUE(again.waitForFinished(20000)) << "handed its file over and ended";
  EXPECT_EQ(again.exitCode(), 0);
  const std::string settings = home.file("config") + "/Korrin.dat";
  ASSERT_TRUE(uitest::WaitUntil(
      [&] {
        CSettingsStore store;
        // The first viewer writes its settings in its own time, so a load that fails or an empty
        // list just means another try. The order of the conditions keeps front() from being called
        // on an empty list.
        return store.LoadFrom(settings) && !GetRecentFiles(store).empty() &&
               GetRecentFiles(store).front() == second;
      },
      20000));
  viewer.terminate();
  // Waits for the viewer to be gone before the scratch folders it uses are deleted at the end of
  // the test.
  ASSERT_TRUE(viewer.waitForFinished(10000));
}
#endif

}  // namespace
