#include "about/download_control.h"

#include "platform/ansi.h"
#include "platform/browser.h"
#include "platform/services.h"
#include "services/temporary_folder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace about {
namespace {

const QString ScratchName = QStringLiteral("temp01.dat");

// The button's icon, its magenta pixels taken away.
QIcon controlIcon()
{
    QImage image = platform::Picture::load(QStringLiteral(":/pictures/download.png")).image();
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 0, 255))
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return QIcon(QPixmap::fromImage(image));
}

qint32 toInt32(qint64 value)
{
    return qint32(std::clamp<qint64>(value, 0, std::numeric_limits<qint32>::max()));
}

// Each line of the text followed by CR LF: a line ends at CR or CR LF, while
// a lone LF stays inside its line.
QString linesEndingInCrLf(const QString &text)
{
    QString result;
    result.reserve(text.size() + 2);
    qsizetype lineLength = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\r')) {
            result += QLatin1String("\r\n");
            lineLength = 0;
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            result += text[i];
            ++lineLength;
        }
    }
    if (lineLength > 0)
        result += QLatin1String("\r\n");
    return result;
}

// Creates the file with the bytes; never opens a file or link that is
// already there.  False when the file could not be made.
bool writeNewFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.close();
        file.remove();
        return false;
    }
    return true;
}

} // namespace

DL::DL(platform::Container &container)
    : platform::Control(container, new QWidget(container.area())),
      manager_(new QNetworkAccessManager(this))
{
    QWidget *face = widget();
    const int side = int(Lado / platform::twipsPerPixel());
    // Whatever size the window gives it, the control keeps its own.
    face->setFixedSize(side, side);
    // The control's magenta background is its transparent colour: what
    // the button leaves uncovered shows the window beneath.
    face->setAutoFillBackground(false);

    butBDR_ = new QPushButton(face);
    butBDR_->setCheckable(true);
    butBDR_->setGeometry(0, 0, side, side);
    butBDR_->setIcon(controlIcon());
    butBDR_->setIconSize(QSize(24, 24));
    butBDR_->setFocusPolicy(Qt::StrongFocus);
    face->show();
}

DL::~DL()
{
    *vivo_ = false;
    for (const QString &sID : leituras_.keys())
        stopRead(sID);
}

QString DL::scratchFile() { return services::PastaTemporaria() + ScratchName; }

void DL::CancelDownload(const QString &sID)
{
    stopRead(sID);
    Estado = Cancelled;
}

QString DL::GetConteudo(const QString &sWWWFile, const QString &sID, int TimeOut)
{
    // One wait at a time: a second request while one waits gets nothing.
    if (esperando_)
        return QString();
    const QString dest = scratchFile();
    // A file left over from an earlier run must never pass for this reply.
    QFile::remove(dest);
    if (!startRead(sWWWFile, sID, dest, TimeOut))
        return QString();
    switch (Espera(nullptr)) {
    case WaitEnd::Destroyed:
        return QString();
    case WaitEnd::TimedOut:
        stopRead(sID);
        QFile::remove(dest);
        return QString();
    case WaitEnd::Ended:
        break;
    }
    // Only a file this read made is read: one that appeared meanwhile is not.
    const QString result = gravado_ ? LerArquivo(dest) : QString();
    QFile::remove(dest);
    return result;
}

int DL::Download(const QString &sWWWFile, const QString &sDestination,
                 const std::function<void(int)> &objprogress, const QString &sID, int TimeOut)
{
    if (esperando_ || !startRead(sWWWFile, sID, sDestination, TimeOut))
        return Unfinished;
    switch (Espera([&] {
        if (objprogress)
            objprogress(Progresso);
    })) {
    case WaitEnd::Destroyed:
        return Unfinished;
    case WaitEnd::TimedOut:
        stopRead(sID);
        return Unfinished;
    case WaitEnd::Ended:
        break;
    }
    return Estado;
}

bool DL::startRead(const QString &sWWWFile, const QString &sID, const QString &destino, int TimeOut)
{
    LimiteEspera = TimeOut;
    if (!colDestinos.contains(sID))
        colDestinos.insert(sID, destino);

    const QUrl url(sWWWFile);
    if (!platform::isWebAddress(url)) {
        colDestinos.remove(sID);
        return false;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply *reply = manager_->get(request);
    leituras_.insert(sID, reply);
    // Too large a reply is dropped as soon as its size is announced or
    // reached.
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > MaxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply, sID](qint64 received, qint64) {
        if (received > MaxBytes) {
            reply->abort();
            return;
        }
        // The size expected is the announced one; without it, none.
        const qint64 expected = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        UserControl_AsyncReadProgress(received, expected, sID);
    });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, sID] { UserControl_AsyncReadComplete(reply, sID); });

    InicioEspera = platform::secondsSinceMidnight();
    Estado = Waiting;
    TempoEsgotado = false;
    Progresso = 0;
    gravado_ = false;
    return true;
}

DL::WaitEnd DL::Espera(const std::function<void()> &eachPass)
{
    const std::shared_ptr<bool> vivo = vivo_;
    esperando_ = true;
    // Wakes the wait now and then to look at the clock.
    QTimer heartbeat;
    heartbeat.start(50);
    for (;;) {
        if (eachPass)
            eachPass();
        if (Estado != Waiting) {
            esperando_ = false;
            return WaitEnd::Ended;
        }
        // Measured from the last sign of life: a slow reply that keeps
        // coming is waited for as long as it comes.
        if (LimiteEspera + InicioEspera < platform::secondsSinceMidnight()) {
            TempoEsgotado = true;
            esperando_ = false;
            return WaitEnd::TimedOut;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (!*vivo)
            return WaitEnd::Destroyed;
    }
}

void DL::stopRead(const QString &sID)
{
    if (QNetworkReply *reply = leituras_.take(sID)) {
        QObject::disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    colDestinos.remove(sID);
}

void DL::UserControl_AsyncReadProgress(qint64 bytesRead, qint64 bytesExpected, const QString &sID)
{
    if (TempoEsgotado)
        return;
    if (Progress)
        Progress(toInt32(bytesRead), toInt32(bytesExpected), sID);
    if (bytesRead != 0 && bytesExpected != 0)
        Progresso = int(std::nearbyint(100.0 / (double(bytesExpected) / double(bytesRead))));
    InicioEspera = platform::secondsSinceMidnight();
}

void DL::UserControl_AsyncReadComplete(QNetworkReply *reply, const QString &sID)
{
    reply->deleteLater();
    if (leituras_.value(sID) == reply)
        leituras_.remove(sID);
    if (TempoEsgotado)
        return;

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool read = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    const QByteArray body = read ? reply->read(MaxBytes + 1) : QByteArray();
    const QString destino = colDestinos.take(sID);
    if (read && body.size() <= MaxBytes && !destino.isEmpty())
        gravado_ = writeNewFile(destino, body);

    if (Completed)
        Completed(toInt32(body.size()), sID);
    Estado = Progresso > 99 ? Finished : Unfinished;
}

QString DL::LerArquivo(const QString &Caminho)
{
    QString result;
    if (!QFileInfo(Caminho).isFile())
        return result;
    QFile file(Caminho);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.read(MaxBytes + 1);
        file.close();
        if (bytes.size() <= MaxBytes)
            result = linesEndingInCrLf(platform::fromAnsi(bytes));
    }
    QFile::remove(Caminho);
    return result;
}

} // namespace about
