#pragma once

#include <QString>

class QWidget;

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

// Modal message boxes with the German button texts "OK" and "Abbrechen".
class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    PromptAnswer messageBox(const QString& prompt, const QString& title,
                            PromptButtons buttons) override;
    void beep() override;

private:
    QWidget* m_parent;
};

} // namespace bb
