#pragma once

#include "paste/KeyCombo.h"

#include <QList>

#include <functional>

// What the settings window asks of the app; the app fills it. Every action does nothing
// once the app is gone.
struct SettingsActions {
    std::function<void()> shortcutsChanged;
    // True while a shortcut is being recorded: every global shortcut is let go meanwhile.
    std::function<void(bool recording)> recordingChanged;
    std::function<QList<KeyCombo>()> clipCombos;
    std::function<void()> hoverChanged;
    std::function<void()> screenshotsChanged;
    std::function<void()> appleIntelligenceChanged;
    // False when the user cancelled the question.
    std::function<bool(int limit)> setRetention;
    std::function<void()> clearHistory;
    std::function<void()> openMCPLog;
    // Registers with Claude Code off the main thread (its command may take minutes) and
    // calls done on the main thread once that has ended and been reported.
    std::function<void(std::function<void()> done)> addToClaudeCode;
    std::function<void()> addToClaudeDesktop;
    std::function<void()> requestPaste;
};
