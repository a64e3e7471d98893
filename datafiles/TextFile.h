#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <exception>

// The file could not be opened or read; message() is the complete text for the error box.
class EFOpenError : public std::exception {
public:
    explicit EFOpenError(QString message);
    const QString &message() const noexcept;
    const char *what() const noexcept override;   // UTF-8 copy of message()
private:
    QString m_message; QByteArray m_utf8;
};

QString ReadTextFile(const QString &fileName);     // open (flock LOCK_SH|LOCK_NB held while reading), read whole, decode; throws EFOpenError
QString DecodeText(QByteArrayView bytes);          // byte-order-mark table; no mark -> Windows-1250 via QStringDecoder("windows-1250")
QStringList SplitLines(QStringView text);          // item-list line rule (CR LF / LF / CR; LF CR -> line + empty line; final break adds nothing; NUL ends)
QString NormaliseLineBreaks(QStringView text);     // memo rule: cut at first NUL, then every CR LF / lone CR / lone LF -> CR LF

// Small targets the window adapts its controls to, so this layer needs no widget.
class ItemListTarget {
public:
    virtual ~ItemListTarget() = default;
    virtual void ReplaceItems(const QStringList &items) = 0;   // empty the list, append every item, one redraw
};
class MemoTarget {
public:
    virtual ~MemoTarget() = default;
    virtual QString Text() const = 0;                  // the memo's whole text, line breaks as CR LF
    virtual void SetText(const QString &text) = 0;     // replaces the whole text in one step
};

void LoadListFromFile(ItemListTarget &list, const QString &fileName);  // ReadTextFile + SplitLines + ReplaceItems; on failure the target is untouched
void LoadMemoFromFile(MemoTarget &memo, const QString &fileName);      // ReadTextFile + NormaliseLineBreaks; SetText only when it differs from Text()
