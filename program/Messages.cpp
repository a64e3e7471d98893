// SPDX-License-Identifier: GPL-3.0-or-later
#include "Messages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

#include <optional>

namespace {

std::optional<QTranslator> Catalogue;

// The catalogues are resources of this library, put there by qt_add_translations; none for the
// language the messages are written in.
QString CatalogueName(TLanguage language)
{
    switch (language) {
    case TLanguage::English:
        break;
    case TLanguage::Czech:
        return QStringLiteral(":/i18n/tyvorel_cs.qm");
    }
    return {};
}

} // namespace

bool UseMessageLanguage(TLanguage language) noexcept
{
    Catalogue.reset();
    try {
        const QString name = CatalogueName(language);
        if (name.isEmpty())
            return true;
        Catalogue.emplace();
        if (Catalogue->load(name))
            return true;
    } catch (...) {
        // Memory ran out: the messages stay English.
    }
    Catalogue.reset();
    return false;
}

QString Translated(const char *context, const char *sourceText, const char *disambiguation, int n)
{
    QString text;
    if (Catalogue)
        text = Catalogue->translate(context, sourceText, disambiguation, n);
    if (text.isNull()) {
        text = QString::fromUtf8(sourceText);
        // English has one form for one and another for the rest.
        if (n >= 0)
            text.replace(QStringLiteral("(s)"), n == 1 ? QString() : QStringLiteral("s"));
    }
    if (n >= 0)
        text.replace(QStringLiteral("%n"), QString::number(n));
    return text;
}

QString ApplicationTitle(const QString &programFile)
{
    QString title = QFileInfo(programFile).fileName().section(QLatin1Char('.'), 0, 0);
    return title.left(1) + title.mid(1).toLower();
}

QString ApplicationTitle()
{
    return ApplicationTitle(QCoreApplication::applicationFilePath());
}

QString ErrorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}
