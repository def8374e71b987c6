/*
 * Maps each download status to its fixed dialog text. The returned views point at string literals,
 * so they stay valid for the whole run of the program.
 */
#include "download/download_status.h"

namespace zr5 {

std::string_view StatusText(DownloadStatus status) {
    switch (status) {
        case DownloadStatus::Connecting:
            return "硬體設備連線中...";
        case DownloadStatus::Downloading:
            return "載入中...";
        case DownloadStatus::NoAnswer:
            return "介面設備無回應，請依下列步驟檢查...\n"
                   "1. 確認設備電源啟動進入載入狀態動作是否正確\n"
                   "2. 確認設備與電腦之連結線是否正確\n"
                   "3. 確認連接埠設定是否正確\n"
                   "4. 動作確定無誤請重新執行載入動作\n"
                   "5. 以上動作皆無效請聯絡廠商處理";
        case DownloadStatus::WrongIdentity:
            return "版本錯誤!!";
        case DownloadStatus::Failed:
            return "載入失敗!!";
        case DownloadStatus::Succeeded:
            return "載入成功";
    }
    // Reached only by a value that is none of the enumerators, which gives an empty text.
    return {};
}

}  // namespace zr5
