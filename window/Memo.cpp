#include "Memo.h"

#include <QTextDocument>

QString TMemo::Text() const
{
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    return text;
}

void TMemo::SetText(const QString &text)
{
    QString paragraphs = text;
    paragraphs.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(paragraphs);
}
