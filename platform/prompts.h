// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace bb {

enum class PromptButtons { Ok, OkCancel };
enum class PromptAnswer { Ok, Cancel };

// Questions and notices to the user. Behind an interface so tests can answer them and read
// what was asked.
class Prompts {
public:
    virtual ~Prompts() = default;
    virtual PromptAnswer messageBox(const QString& prompt, const QString& title,
                                    PromptButtons buttons = PromptButtons::Ok) = 0;
    virtual void beep() = 0;
};

} // namespace bb
