/*
 * Fixed wordings to compare with the text read off the dialog's status label. The comparison is
 * exact, so punctuation and the line breaks inside the no-answer text count as well.
 */
#pragma once

#include <QString>

// The download dialog's texts, as the user reads them.
namespace zr5::testing {

inline const QString kConnecting = QStringLiteral(u"硬體設備連線中...");
inline const QString kDownloading = QStringLiteral(u"載入中...");
inline const QString kNoAnswer = QStringLiteral(
    u"介面設備無回應，請依下列步驟檢查...\n"
    u"1. 確認設備電源啟動進入載入狀態動作是否正確\n"
    u"2. 確認設備與電腦之連結線是否正確\n"
    u"3. 確認連接埠設定是否正確\n"
    u"4. 動作確定無誤請重新執行載入動作\n"
    u"5. 以上動作皆無效請聯絡廠商處理");
inline const QString kWrongIdentity = QStringLiteral(u"版本錯誤!!");
inline const QString kFailed = QStringLiteral(u"載入失敗!!");
inline const QString kSucceeded = QStringLiteral(u"載入成功");

}  // namespace zr5::testing
