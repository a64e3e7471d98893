// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFailure.h"

#include "Messages.h"

#include <exception>
#include <new>

namespace {

// Tells a caught exception in one line, passed to the writer in five pieces because joining them
// would need memory. Translating allocates, so TFailureWords does it on construction, before the
// guarded part runs; ReportCurrentFailure later only picks among finished texts.
void WriteFailure(TFailureWriter write, const char *whatFailed, const char *reason) noexcept
{
    for (const char *piece : {"tyvorel: ", whatFailed, ": ", reason, "\n"})
        write(piece);
}

// The macro only marks the literal for lupdate, so the constant is both the lookup key and the
// English fallback.
constexpr const char *OutOfMemoryText = QT_TRANSLATE_NOOP("ProgramFailure", "out of memory");
constexpr const char *UnknownErrorText = QT_TRANSLATE_NOOP("ProgramFailure", "unknown error");

// The result points into one of the arguments and is valid only as long as that lives.
const char *OrWritten(const QByteArray &translated, const char *written) noexcept
{
    return translated.isEmpty() ? written : translated.constData();
}

} // namespace

// Keeps the pointer, not a copy: whatFailed must outlive this object.
TFailureWords::TFailureWords(const char *whatFailed) noexcept : m_whatFailedWritten(whatFailed)
{
    try {
        m_whatFailed = Translated("ProgramFailure", whatFailed).toUtf8();
        m_outOfMemory = Translated("ProgramFailure", OutOfMemoryText).toUtf8();
        m_unknownError = Translated("ProgramFailure", UnknownErrorText).toUtf8();
    } catch (...) {
        // If the third lookup throws, two texts are already translated; clearing all keeps the
        // fallback in one language.
        m_whatFailed.clear();
        m_outOfMemory.clear();
        m_unknownError.clear();
    }
}

const char *TFailureWords::WhatFailed() const noexcept
{
    return OrWritten(m_whatFailed, m_whatFailedWritten);
}

const char *TFailureWords::OutOfMemory() const noexcept
{
    return OrWritten(m_outOfMemory, OutOfMemoryText);
}

const char *TFailureWords::UnknownError() const noexcept
{
    return OrWritten(m_unknownError, UnknownErrorText);
}

int ReportCurrentFailure(const TFailureWords &words, TFailureWriter write) noexcept
{
    // Rethrown to tell its kind: the same object, nothing copied or allocated.
    try {
        throw;
    } catch (const std::bad_alloc &) {
        // Must precede std::exception, its base, which would otherwise catch it and print what()
        // untranslated.
        WriteFailure(write, words.WhatFailed(), words.OutOfMemory());
    } catch (const std::exception &error) {
        WriteFailure(write, words.WhatFailed(), error.what());
    } catch (...) {
        WriteFailure(write, words.WhatFailed(), words.UnknownError());
    }
    return ExitFailed;
}
