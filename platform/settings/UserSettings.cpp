/*
 * Reads and writes per-user switches through CUserSettingsKey, which opens a fresh QSettings for
 * the organisation and application on every call and keeps nothing between calls. The sound and
 * high-contrast functions differ only in the application name and the value returned when nothing
 * can be read, which readSwitch takes as `missing`.
 */
#include "platform/settings/UserSettings.h"

#include "platform/text/Bounded.h"

#include <QDir>
#include <QSettings>
#include <utility>

namespace platform {

namespace {

constexpr const char* kDefaultValueName = "Default";

// A switch of the program's own key: its stored number, `missing` when
// there is none that can be read.
int readSwitch(QLatin1String application, int missing) {
    // Both switches are read with the sound buffer size, so either one stored as 20 or more bytes
    // of text counts as missing.
    const auto text =
        CUserSettingsKey(kSoundOrganisation, application).QueryDefault(kSoundValueBuffer);
    return text ? decimalValue(*text) : missing;
}

bool writeSwitch(QLatin1String application, int value) {
    return CUserSettingsKey(kSoundOrganisation, application).SetDefault(QString::number(value));
}

} // namespace

CUserSettingsKey::CUserSettingsKey(QString organisation, QString application)
    : m_organisation(std::move(organisation)), m_application(std::move(application)) {}

std::optional<std::string> CUserSettingsKey::QueryDefault(std::size_t bufferSize) const {
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, m_organisation,
                             m_application);
    // A file that cannot be read or parsed gives nothing rather than a partial value.
    if (settings.status() != QSettings::NoError)
        return std::nullopt;
    const QVariant value = settings.value(kDefaultValueName);
    // Anything but a single text (a list, a stored variant) is not the value
    // the program writes.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    std::string text = value.toString().toStdString();
    // The byte count of the UTF-8 text plus its terminator must fit: with a buffer of 20, text of
    // up to 19 bytes is returned and 20 bytes gives nothing.
    if (text.size() + 1 > bufferSize)
        return std::nullopt;
    return text;
}

bool CUserSettingsKey::SetDefault(const QString& text) const {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, m_organisation,
                       m_application);
    settings.setValue(kDefaultValueName, text);
    // The write is flushed before the status is checked, so a failure to store shows up in the
    // result rather than later.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString userDataFolder() {
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as is an empty one.
    if (!data.isEmpty() && QDir::isAbsolutePath(data))
        return data;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

int readSoundSetting() {
    return readSwitch(kSoundApplication, 1);
}

bool writeSoundSetting(int value) {
    return writeSwitch(kSoundApplication, value);
}

int readHighContrastSetting() {
    return readSwitch(kHighContrastApplication, 0);
}

bool writeHighContrastSetting(int value) {
    return writeSwitch(kHighContrastApplication, value);
}

} // namespace platform
