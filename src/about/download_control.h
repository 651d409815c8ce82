#pragma once
// DL: a small control that fetches a web address into a file and waits for
// it while the windows stay alive.  Reads always go to the server, never to
// a cache; only http and https addresses are fetched, a server may redirect
// only within its own site, and a reply larger than MaxBytes is refused.

#include "platform/controls.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;

namespace about {

class DL : public platform::Control {
public:
    // The control's fixed size, in twips.
    static constexpr int Lado = 495;
    // The largest reply accepted, in bytes.
    static constexpr qint64 MaxBytes = 64 * 1024;

    // The states of Estado: waiting; read to the end; cancelled; ended
    // short of the size announced, or without one.
    enum State { Waiting = 0, Finished = 1, Cancelled = 2, Unfinished = 3 };

    explicit DL(platform::Container &container);
    ~DL() override;

    void CancelDownload(const QString &sID = QStringLiteral("Id"));
    // The text of the reply at sWWWFile, each of its lines followed by CR LF;
    // the empty text when the read fails or gives no sign of life for
    // TimeOut seconds.
    QString GetConteudo(const QString &sWWWFile, const QString &sID = QStringLiteral("Id"),
                        int TimeOut = 8);
    // Fetches sWWWFile into the new file sDestination (an existing file is
    // never replaced), handing each percentage to objprogress; returns the
    // state the read ended in, Unfinished on a time-out.
    int Download(const QString &sWWWFile, const QString &sDestination,
                 const std::function<void(int Value)> &objprogress,
                 const QString &sID = QStringLiteral("Id"), int TimeOut = 8);

    std::function<void(qint32 DownLoadedBytes, qint32 TotalBytes, const QString &sID)> Progress;
    std::function<void(qint32 Bytes, const QString &sID)> Completed;

    // The scratch file of GetConteudo.
    static QString scratchFile();
    QPushButton *butBDR() const { return butBDR_; }

private:
    enum class WaitEnd { Ended, TimedOut, Destroyed };

    bool startRead(const QString &sWWWFile, const QString &sID, const QString &destino, int TimeOut);
    WaitEnd Espera(const std::function<void()> &eachPass);
    void stopRead(const QString &sID);
    void UserControl_AsyncReadProgress(qint64 bytesRead, qint64 bytesExpected, const QString &sID);
    void UserControl_AsyncReadComplete(QNetworkReply *reply, const QString &sID);
    static QString LerArquivo(const QString &Caminho);

    QNetworkAccessManager *manager_;
    QPushButton *butBDR_;
    QHash<QString, QString> colDestinos;
    QHash<QString, QPointer<QNetworkReply>> leituras_;
    bool TempoEsgotado = false;
    int Progresso = 0;
    double InicioEspera = 0;
    int LimiteEspera = 0;
    int Estado = Waiting;
    bool esperando_ = false;
    // The current read made its file.
    bool gravado_ = false;
    // Cleared when the control goes, so that a wait running inside one of
    // its events can tell.
    std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

} // namespace about
