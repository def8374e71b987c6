#pragma once

#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "files/config_file.h"
#include "platform/qt_scripted_prompts.h"
#include "support/test_window.h"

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

    // What storing a key leaves: record 0 in use with some data, and unsaved changes.
    void storeSomething() {
        window->state.Table[0][offset::kInUse] = 1;
        window->state.Table[0][offset::kData] = 0x02;
        window->state.ModifiedFlag = true;
    }
};

}  // namespace zr5::testing
