#pragma once
// The state that every window of the program shares, for as long as the
// process lives.  Nothing here is ever saved.

#include "platform/picture.h"

#include <QString>

namespace services {

// Text that always holds exactly N characters: shorter values are padded
// with blanks on the right, longer ones cut.
template <int N>
class FixedText {
public:
    FixedText() : text_(N, QLatin1Char(' ')) {}
    FixedText &operator=(const QString &value)
    {
        text_ = value.left(N).leftJustified(N, QLatin1Char(' '));
        return *this;
    }
    const QString &text() const { return text_; }
    operator const QString &() const { return text_; }

private:
    QString text_;
};

// The program's folder, never ending in a separator.
extern QString PastaApp;
// The folder of the used words, the saved games and the ranking.
extern QString PastaDados;
// Sounds play only while this is set.
extern bool SomLigado;
// Tells every dialog to refit itself to the screen's DPI when it loads.
extern bool AjusteDpi;
extern float FatorX;
extern float FatorY;
// The region most recently built for a skinned window.
extern platform::Region RegiaoJanela;
// The player's name for a new ranking entry.
extern FixedText<14> NomeJogador;

// A file of a folder: the folder, the platform's separator and the name.
QString joinPath(const QString &folder, const QString &name);

} // namespace services
