// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Test doubles for the services a test machine cannot provide for real.

#include "platform/clock.h"
#include "platform/files/trash.h"
#include "platform/fileservice.h"
#include "platform/prompts.h"
#include "platform/services.h"
#include "platform/volumes.h"

#include <QDir>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <functional>

// Answers message boxes from a script and records every prompt and title asked.
class ScriptedPrompts : public bb::Prompts {
public:
    struct Asked {
        QString prompt;
        QString title;
        bb::PromptButtons buttons;
    };
    QVector<Asked> asked;
    QList<bb::PromptAnswer> answers; // taken in order; OK when the script is exhausted
    int beeps = 0;
    // Runs while a box is "open", so a test can change the world as a user would.
    std::function<void(const Asked&)> onAsk;

    bb::PromptAnswer messageBox(const QString& prompt, const QString& title,
                                bb::PromptButtons buttons) override {
        asked.append({prompt, title, buttons});
        if (onAsk)
            onAsk(asked.last());
        return answers.isEmpty() ? bb::PromptAnswer::Ok : answers.takeFirst();
    }
    void beep() override { ++beeps; }

    QStringList titles() const {
        QStringList t;
        for (const Asked& a : asked)
            t << a.title;
        return t;
    }
};

// Drives of the test: the real root plus any the test adds; some may have no medium.
class FakeVolumes : public bb::Volumes {
public:
    QVector<bb::Volume> volumes{{QStringLiteral("/"), QStringLiteral("System")}};
    QSet<QString> notReady;

    QVector<bb::Volume> list() const override { return volumes; }
    bool isReady(const QString& root) const override {
        return !notReady.contains(root) && QDir(root).exists();
    }
};

// Time passes only when a wait asks for it; `during`, when set, runs at the start of each wait,
// so a test can look at the windows then.
class FakeClock : public bb::Clock {
public:
    std::function<void()> during;
    double time = 0;
    double now() override { return time; }
    void waitEvents(double seconds, const std::function<bool()>&) override {
        if (during)
            during();
        time += seconds;
    }
};

// Real file operations unless a test says the file system refuses.
class FaultyFileOps : public bb::FileOps {
public:
    bb::RealFileOps real;
    bool refuseRename = false;
    bool refuseRemove = false;
    bool noTrash = false; // no Trash of the file's volume can take it
    QString reason = QStringLiteral("Keine Berechtigung.");
    // Runs just before each rename, as another program might.
    std::function<void(const QString& from, const QString& to)> beforeRename;

    bb::FileResult renameNoReplace(const QString& from, const QString& to) override {
        if (refuseRename)
            return refused();
        if (beforeRename)
            beforeRename(from, to);
        return real.renameNoReplace(from, to);
    }
    bb::FileResult removeFile(const QString& path) override {
        if (refuseRemove)
            return refused();
        return real.removeFile(path);
    }
    bb::TrashResult moveToTrash(const QString& path) override {
        if (!noTrash)
            return real.moveToTrash(path);
        bb::TrashResult r;
        r.result = refused();
        r.noTrash = true;
        return r;
    }

private:
    bb::FileResult refused() const {
        bb::FileResult r;
        r.ok = false;
        r.reason = reason;
        r.errorNumber = 70;
        return r;
    }
};

// One bundle of doubles, with the program folder and the end of the program recorded.
struct TestServices {
    ScriptedPrompts prompts;
    FakeVolumes volumes;
    FakeClock clock;
    FaultyFileOps fileOps;
    int endRequests = 0;
    QTemporaryDir userSettingsDir; // the user's settings file of the test, never the real one

    bb::Services make(const QString& programFolder, bb::AppVersion version = {0, 13, 33}) {
        bb::Services s;
        s.prompts = &prompts;
        s.volumes = &volumes;
        s.clock = &clock;
        s.fileOps = &fileOps;
        s.programFolder = programFolder;
        s.version = version;
        s.userSettingsFile = userSettingsDir.filePath(QStringLiteral("bildbetrachter.conf"));
        s.endProgram = [this] { ++endRequests; };
        return s;
    }
};
