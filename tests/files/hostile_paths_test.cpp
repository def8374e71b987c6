// Opening what is not a readable configuration file: the window never waits on it, and the
// user learns why it could not be read before the cover blames the file's version.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtTest>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "file_window.h"
#include "files/qt_native_path.h"
#include "support/load_on_port_choice.h"

using namespace zr5;
using namespace zr5::testing;

namespace {

// Far more than opening any file takes; only a window stuck in the open reaches it.
constexpr std::chrono::seconds kHangBound{60};

// Runs `release` on a thread of its own should the guarded code still run after kHangBound,
// so that a hang ends as a failure rather than as a test that never ends.
class HangGuard {
public:
    explicit HangGuard(std::function<void()> release)
        : thread_([this, release = std::move(release)] {
              std::unique_lock lock(mutex_);
              if (!finished_.wait_for(lock, kHangBound, [this] { return done_; })) {
                  hung_ = true;
                  release();
              }
          }) {}
    ~HangGuard() { Finish(); }

    // Ends the guard; answers whether the guarded code hung.
    bool Finish() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        finished_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
        return hung_;
    }

private:
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    std::atomic<bool> hung_{false};
    std::thread thread_;
};

// Lets the window's file access run as an ordinary user while the test runs as root, for whom
// permission bits do not count.
class UnprivilegedAccess {
public:
    UnprivilegedAccess() {
        if (geteuid() == 0) {
            dropped_ = setegid(kNobody) == 0 && seteuid(kNobody) == 0;
        }
    }
    ~UnprivilegedAccess() {
        if (dropped_) {
            QVERIFY(seteuid(0) == 0);
            QVERIFY(setegid(0) == 0);
        }
    }
    UnprivilegedAccess(const UnprivilegedAccess&) = delete;
    UnprivilegedAccess& operator=(const UnprivilegedAccess&) = delete;

    bool Unprivileged() const { return geteuid() != 0; }

private:
    static constexpr uid_t kNobody = 65534;
    bool dropped_ = false;
};

// The cover at the moment each message came up.
class WatchingPrompts final : public Prompts {
public:
    ScriptedPrompts scripted;
    std::function<bool()> coverShown;
    QList<bool> coverShownAtMessage;

    Answer message(const Message& message) override {
        coverShownAtMessage << coverShown();
        return scripted.message(message);
    }
    std::optional<QString> openFile(const FileDialog& dialog) override {
        return scripted.openFile(dialog);
    }
    std::optional<QString> saveFile(const FileDialog& dialog) override {
        return scripted.saveFile(dialog);
    }
};

enum class Kind { Fifo, Directory, Unreadable, Missing, LinkToDevice, InvalidBytes, BeyondBmp };

}  // namespace

Q_DECLARE_METATYPE(Kind)

class HostilePathsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // The path of the hostile thing of `kind`, made in the test's folder.
    QString Make(Kind kind) {
        const QByteArray folder = NativePath(dir.path()) + '/';
        switch (kind) {
            case Kind::Fifo:
                mkfifo(folder + "pipe.zr5", 0666);
                return dir.filePath("pipe.zr5");
            case Kind::Directory:
                QDir(dir.path()).mkdir("folder.zr5");
                return dir.filePath("folder.zr5");
            case Kind::Unreadable:
                WriteBytes(dir.filePath("locked.zr5"), Bytes(SampleConfig()));
                chmod(folder + "locked.zr5", 0);
                return dir.filePath("locked.zr5");
            case Kind::Missing:
                return dir.filePath("missing.zr5");
            case Kind::LinkToDevice:
                symlink("/dev/zero", folder + "zero.zr5");
                return dir.filePath("zero.zr5");
            case Kind::InvalidBytes:
            case Kind::BeyondBmp: {
                const QByteArray name =
                    kind == Kind::InvalidBytes ? "bad\xff\xfe\x80.zr5" : "\xf0\x9f\x92\x80.zr5";
                const int fd = open(folder + name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
                const QByteArray bytes = Bytes(SampleConfig());
                const bool written = write(fd, bytes.constData(), bytes.size()) == bytes.size();
                close(fd);
                return written ? PathFromNative(folder + name) : QString();
            }
        }
        return {};
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        // An ordinary user must reach the folder, so that only the file's own bits refuse him.
        QVERIFY(chmod(NativePath(dir.path()).constData(), 0755) == 0);
    }

    // Qt's own removal sees a name with invalid bytes only in its lossy form, and misses it.
    void cleanupTestCase() {
        std::error_code ignored;
        std::filesystem::remove_all(NativePath(dir.path()).toStdString(), ignored);
    }

    void opening_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("reason");  // empty: the file opens as any other
        QTest::newRow("FIFO") << Kind::Fifo << "Not a regular file";
        QTest::newRow("directory") << Kind::Directory << "Is a directory";
        QTest::newRow("unreadable for its user") << Kind::Unreadable << "Permission denied";
        QTest::newRow("missing") << Kind::Missing << "No such file or directory";
        QTest::newRow("symbolic link to /dev/zero") << Kind::LinkToDevice << "Not a regular file";
        QTest::newRow("name with bytes invalid in the locale") << Kind::InvalidBytes << "";
        QTest::newRow("name beyond the basic plane") << Kind::BeyondBmp << "";
    }

    void opening() {
        QFETCH(Kind, kind);
        QFETCH(QString, reason);
        const QString path = Make(kind);
        QVERIFY(!path.isEmpty());
        WatchingPrompts prompts;
        auto window = MakeTestWindow(prompts);
        TestWindow& w = *window;
        prompts.coverShown = [&w] { return !Named<QFrame>(w, "Panel1")->isHidden(); };
        Named<QAction>(w, "N51701")->trigger();
        QVERIFY(Named<QFrame>(w, "Panel1")->isHidden());

        HangGuard guard([&] {
            // Only a writer releases an open that waits on a FIFO.
            const int writer = open(NativePath(path).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) {
                close(writer);
            }
        });
        prompts.scripted.queueFile(path);
        if (kind == Kind::Unreadable) {
            const UnprivilegedAccess access;
            QVERIFY2(access.Unprivileged(), "no ordinary user to open the file as");
            Named<QAction>(w, "N6")->trigger();
        } else {
            Named<QAction>(w, "N6")->trigger();
        }
        QVERIFY2(!guard.Finish(), "opening waited on the file");

        QCOMPARE(w.files().FileName, path);
        if (reason.isEmpty()) {
            QCOMPARE(prompts.scripted.messages().size(), 0);
            QVERIFY(Named<QFrame>(w, "Panel1")->isHidden());
            QVERIFY(Named<QAction>(w, "N7")->isEnabled());
            QVERIFY(LoadComesBackWithAPort(w));
            const std::optional<ConfigFile> saved =
                SavedConfig(w, prompts.scripted, dir.filePath("saved.zr5"));
            QVERIFY(saved);
            QCOMPARE(saved->Image, ImageOf(Bytes(SampleConfig())));
            return;
        }
        QCOMPARE(prompts.scripted.messages().size(), 1);
        const Prompts::Message& shown = prompts.scripted.messages().first();
        QCOMPARE(shown.text, QString::fromUtf8("無法讀取檔案 ") + path + '\n' + reason);
        QCOMPARE(shown.caption, QString::fromUtf8("錯誤"));
        QVERIFY(shown.buttons == Prompts::Buttons::Ok);
        QVERIFY(shown.icon == Prompts::Icon::Error);
        QCOMPARE(prompts.coverShownAtMessage, QList<bool>{false});
        // Then exactly the state of a file whose tag does not match.
        QVERIFY(!Named<QFrame>(w, "Panel1")->isHidden());
        QCOMPARE(Named<QLabel>(w, "Label64")->text(), kVersionError);
        QVERIFY(!Named<QAction>(w, "N7")->isEnabled());
        QVERIFY(!Named<QAction>(w, "N3")->isEnabled());
        QVERIFY(!LoadComesBackWithAPort(w));
        MarkChangedAsItIs(w);
        const std::optional<ConfigFile> kept =
            SavedOnClosing(w, prompts.scripted, dir.filePath("kept.zr5"));
        QVERIFY(kept);
        KeyImage empty;
        empty.fill(0xFF);
        QCOMPARE(kept->Image, empty);
    }
};

QTEST_MAIN(HostilePathsTest)
#include "hostile_paths_test.moc"
