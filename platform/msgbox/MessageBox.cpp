/*
 * Shows message boxes through QMessageBox, hands each call to the newest CScopedMessageBoxHook
 * when one is installed, or prints to stderr when no widget application runs. The helpers
 * translate the platform's icon and button enums to Qt's, and Qt's pressed button back to
 * MsgResult. Hooks form a stack through g_hook and each hook's m_previous, so they must be
 * destroyed in the reverse order of creation for g_hook to end at the right one.
 */
#include "platform/msgbox/MessageBox.h"

#include "platform/text/Gbk.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <cstdio>

namespace platform {

namespace {

// The hook that currently answers; null when none is installed.
CScopedMessageBoxHook* g_hook = nullptr;

QMessageBox::Icon qtIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return QMessageBox::Ok;
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    // Reached only for a value outside the enum; such a call shows a single OK button.
    return QMessageBox::Ok;
}

QMessageBox::StandardButton qtDefaultButton(MsgButtons buttons) {
    // Yes and Retry become the focused default button; every other answer falls back to OK.
    switch (defaultAnswer(buttons)) {
    case MsgResult::Yes:
        return QMessageBox::Yes;
    case MsgResult::Retry:
        return QMessageBox::Retry;
    default:
        return QMessageBox::Ok;
    }
}

bool hasCancel(MsgButtons buttons) {
    return buttons == MsgButtons::OkCancel || buttons == MsgButtons::YesNoCancel ||
           buttons == MsgButtons::RetryCancel;
}

MsgResult fromQt(int button, MsgButtons buttons) {
    switch (button) {
    case QMessageBox::Ok:
        return MsgResult::Ok;
    case QMessageBox::Cancel:
        return MsgResult::Cancel;
    case QMessageBox::Abort:
        return MsgResult::Abort;
    case QMessageBox::Retry:
        return MsgResult::Retry;
    case QMessageBox::Ignore:
        return MsgResult::Ignore;
    case QMessageBox::Yes:
        return MsgResult::Yes;
    case QMessageBox::No:
        return MsgResult::No;
    default:
        // Closed by the window manager or Escape without a Cancel button.
        return hasCancel(buttons) ? MsgResult::Cancel : defaultAnswer(buttons);
    }
}

} // namespace

MsgResult defaultAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgResult::Yes;
    case MsgButtons::RetryCancel:
        return MsgResult::Retry;
    case MsgButtons::AbortRetryIgnore:
        return MsgResult::Abort;
    case MsgButtons::Ok:
    case MsgButtons::OkCancel:
        break;
    }
    return MsgResult::Ok;
}

MsgResult MessageBox(QWidget* parent, const QString& text, const QString& caption, MsgIcon icon,
                     MsgButtons buttons) {
    const MessageBoxCall call{parent, text, caption, icon, buttons};
    if (g_hook != nullptr)
        return g_hook->Handle(call);

    // The cast fails both for a plain QCoreApplication and when no application object exists, so
    // both cases print instead of showing a window.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        // An empty caption is printed without its ": " separator.
        std::fprintf(stderr, "%s%s%s\n", qPrintable(caption), caption.isEmpty() ? "" : ": ",
                     qPrintable(text));
        return defaultAnswer(buttons);
    }

    // The box may outlive its parent while it runs its own event loop, so it
    // is watched rather than owned by the stack frame.
    QPointer<QMessageBox> box =
        new QMessageBox(qtIcon(icon), caption, text, qtButtons(buttons), parent);
    // With delete-on-close off, the box stays alive after exec() returns, so its result can be
    // read and it is deleted explicitly below.
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setDefaultButton(qtDefaultButton(buttons));
    // exec() gives the standard button that was pressed.
    const int pressed = box->exec();
    // A null pointer means the box was destroyed during exec(), for instance together with its
    // parent; the pressed value is then not used and the default answer is returned.
    const MsgResult result = box ? fromQt(pressed, buttons) : defaultAnswer(buttons);
    // Deleting a null pointer does nothing, so this also holds when the parent already took the
    // box with it.
    delete box.data();
    return result;
}

MsgResult MessageBoxGbk(QWidget* parent, std::string_view gbkText, std::string_view gbkCaption,
                        MsgIcon icon, MsgButtons buttons) {
    // Both texts are converted to Unicode first, so hooks record QStrings, not GBK bytes.
    return MessageBox(parent, gbk::toUnicode(gbkText), gbk::toUnicode(gbkCaption), icon, buttons);
}

// The previous hook is remembered so that it answers again once this one is destroyed.
CScopedMessageBoxHook::CScopedMessageBoxHook() : m_previous(g_hook) {
    g_hook = this;
}

CScopedMessageBoxHook::~CScopedMessageBoxHook() {
    g_hook = m_previous;
}

MsgResult CScopedMessageBoxHook::Handle(const MessageBoxCall& call) {
    // The call is recorded before the callback runs, so the callback already finds it in Calls().
    m_calls.push_back(call);
    if (m_callback)
        m_callback(call);
    // Answers are used in order, once each; answers queued after the script ran out still apply to
    // later calls.
    if (m_nextAnswer < m_script.size())
        return m_script[m_nextAnswer++];
    return defaultAnswer(call.buttons);
}

} // namespace platform
