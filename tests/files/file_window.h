#pragma once

#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

#include "files/config_file.h"
#include "platform/qt_scripted_prompts.h"
#include "support/test_window.h"
#include "support/window_as_user.h"

namespace zr5::testing {

inline const QString kHexCaption = QStringLiteral("QTN MX40 Editor V2.0 - ");
inline const QString kVersionError = QString::fromUtf8("版本錯誤，請檢查檔案版本。");
inline const QString kAdvancedOpened = QString::fromUtf8("進階檔已開啟");
inline const QString kSaveChanges = QString::fromUtf8("是否儲存變更?");
inline const QColor kSkyBlue(166, 202, 240);

inline QColor WindowColour() {
    return QGuiApplication::palette().color(QPalette::Base);
}

inline QColor BoxColour(const EditBox* box) {
    return box->palette().color(QPalette::Base);
}

// A configuration whose bytes all tell where they came from. Record 0 is in use with a TX
// count of 3, so a window showing key 0 shows "03" in Edit33.
inline ConfigFile SampleConfig(std::int32_t advancedFlag = 0, int model = kModel5170) {
    ConfigFile file;
    for (std::size_t i = 0; i < file.Image.size(); ++i) {
        file.Image[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    file.Image[offset::kInUse] = 1;
    file.Image[offset::kData] = 0x03;
    file.Settings = {8, 1, 2, 0, 300, -1, 255};
    file.AdvancedFlag = advancedFlag;
    file.FileTag = {'5', '1', '7', '0'};
    file.ModelNumber = model;
    return file;
}

inline QByteArray Bytes(const ConfigFile& file) {
    const std::vector<std::uint8_t> bytes = EncodeConfigFile(file);
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

inline KeyImage ImageOf(const QByteArray& bytes) {
    KeyImage image{};
    const auto size = std::min(bytes.size(), static_cast<qsizetype>(image.size()));
    std::copy_n(bytes.begin(), size, image.begin());
    return image;
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Converting to the model the window shows marks the configuration changed and touches
// nothing else, not even a covered one.
inline void MarkChangedAsItIs(TestWindow& window) {
    const bool shows6170 = !Named<PictureBox>(window, "Image5")->isHidden();
    Named<QAction>(window, shows6170 ? "N61702" : "N51702")->trigger();
}

// What closing the window with unsaved changes writes when its question is answered Yes and
// the save dialog with `path`: the one way out for a configuration whose Save command is
// disabled. The window closes; nullopt when nothing was written.
inline std::optional<ConfigFile> SavedOnClosing(TestWindow& window, ScriptedPrompts& prompts,
                                                const QString& path) {
    QFile::remove(path);
    prompts.queueAnswer(Prompts::Answer::Yes);
    prompts.queueFile(path);
    window.close();
    prompts.dropQueued();
    return ReadConfig(path);
}

// A main window with scripted prompts and a folder for its files. Every test starts from a
// fresh window.
struct FileWindow {
    ScriptedPrompts prompts;
    std::unique_ptr<TestWindow> window = MakeTestWindow(prompts);
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    // Menu commands as the user chooses them, with the dialog answered by `chosen`.
    void save(const std::optional<QString>& chosen) {
        prompts.queueFile(chosen);
        Named<QAction>(*window, "N7")->trigger();
    }
    void open(const std::optional<QString>& chosen) {
        prompts.queueFile(chosen);
        Named<QAction>(*window, "N6")->trigger();
    }

    // Selects key 0 and stores it with `count` in its TX count box: record 0 in use, its
    // first data byte from that text (0x02 for "02" in hexadecimal display), and unsaved
    // changes.
    void storeSomething(const QString& count = QStringLiteral("02")) {
        QTest::mouseClick(KeyNameBox(*window, 0), Qt::LeftButton);
        DataBox(*window, 0)->setText(count);
        QTest::mouseClick(Named<PushButton>(*window, "Button1"), Qt::LeftButton);
    }
};

}  // namespace zr5::testing
