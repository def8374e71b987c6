/*
 * Collects what the driver reports under one mutex and hands it out as copies, so a test can
 * inspect the lists while other threads are still reporting.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "serial/serial_reporter.h"

namespace zr5 {

// Keeps every message and debug line the driver reports, from whichever thread.
class RecordingReporter final : public SerialReporter {
public:
    struct Message {
        std::string text;
        Icon icon;
        // Lets tests compare whole messages, text and icon together.
        bool operator==(const Message&) const = default;
    };

    void ShowMessage(std::string_view text, Icon icon) override {
        const std::lock_guard lock(mutex_);
        messages_.push_back({std::string(text), icon});
    }
    void DebugLine(std::string_view line) override {
        const std::lock_guard lock(mutex_);
        debugLines_.emplace_back(line);
    }

    std::vector<Message> Messages() const {
        const std::lock_guard lock(mutex_);
        return messages_;
    }
    std::vector<std::string> DebugLines() const {
        const std::lock_guard lock(mutex_);
        return debugLines_;
    }
    bool HasDebugLineContaining(std::string_view part) const {
        // Searches a copy, so the mutex is free again while the lines are examined.
        for (const std::string& line : DebugLines()) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    // Mutable because the const readers must lock it too.
    mutable std::mutex mutex_;
    std::vector<Message> messages_;
    std::vector<std::string> debugLines_;
};

}  // namespace zr5
