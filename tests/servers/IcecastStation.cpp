#include "servers/IcecastStation.h"

#include "support/TestLoop.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <csignal>
#include <unistd.h>

namespace orvel::test {

namespace {

constexpr qsizetype burstBytes = 128 * 1024;

constexpr auto configuration = R"(<icecast>
  <hostname>127.0.0.1</hostname>
  <limits>
    <sources>4</sources>
    <queue-size>1048576</queue-size>
    <source-timeout>60</source-timeout>
    <burst-size>%1</burst-size>
  </limits>
  <authentication>
    <source-password>essai</source-password>
    <admin-user>admin</admin-user>
    <admin-password>essai</admin-password>
  </authentication>
  <listen-socket><port>%2</port><bind-address>127.0.0.1</bind-address></listen-socket>
  <paths><basedir>%3</basedir><logdir>%3</logdir><webroot>%3</webroot><adminroot>%3</adminroot></paths>
  <logging><accesslog>access.log</accesslog><errorlog>error.log</errorlog></logging>
</icecast>
)";

// Time stands still for the first ten seconds, so that they are read at once. Metadata is named anew.
constexpr auto source =
    "ffmpeg -hide_banner -nostdin -loglevel error -re -f lavfi -i sine=frequency=440:sample_rate=44100[tone];"
    "anoisesrc=sample_rate=44100:amplitude=0.3[noise];[tone][noise]amix=inputs=2,asetpts=max(0\\,PTS-10/TB) "
    "-af asetpts=N/SR/TB -ac 2 -b:a 320k -ice_name \"%1\" -ice_genre %2 -ice_url %3 %4 "
    "icecast://source:essai@127.0.0.1:%5/live";
constexpr auto mp3 = "-c:a libmp3lame -write_xing 0 -id3v2_version 0 -content_type audio/mpeg -f mp3";
constexpr auto aac = "-c:a aac -content_type audio/aac -f adts";

// Below those that outgoing connections take, so that it stays free until the server has it.
quint16 freePort()
{
    QTcpServer server;
    for (quint16 port = quint16(20000 + ::getpid() % 10000); !server.listen(QHostAddress::LocalHost, port);)
        ++port;
    return server.serverPort();
}

} // namespace

IcecastStation::IcecastStation(Codec codec) : m_isMp3(codec == Codec::Mp3)
{
    using enum QFileDevice::Permission;
    QFile::setPermissions(m_folder.path(),
                          ReadOwner | WriteOwner | ExeOwner | ReadOther | WriteOther | ExeOther);
}

IcecastStation::~IcecastStation()
{
    end(m_source, SIGKILL);
    end(m_server, SIGKILL);
}

QString IcecastStation::start()
{
    // Somebody else may be quicker at the port.
    for (int tries = 0; m_server.state() != QProcess::Running; ++tries) {
        if (tries == 3)
            return "icecast2 (scripts/setup installs it) does not answer: " + m_server.readAll();
        startServer();
    }
    const QString feed = QString(source).arg(name, genre, site, m_isMp3 ? mp3 : aac).arg(m_port);
    if (!run(m_source, feed, [this] { return get("/live", burstBytes).size() == burstBytes; }))
        return "ffmpeg feeds nothing: " + m_source.readAll();
    return {};
}

void IcecastStation::startServer()
{
    using enum QFileDevice::Permission;
    m_port = freePort();
    QFile file(m_folder.filePath("icecast.xml"));
    file.open(QIODevice::WriteOnly);
    file.write(QString(configuration).arg(burstBytes).arg(m_port).arg(m_folder.path()).toUtf8());
    file.setPermissions(ReadOwner | WriteOwner | ReadOther);
    file.close();
    if (!run(m_server, "icecast2 -c " + file.fileName(),
             [this] { return get("/admin/stats").contains("<server_id>Icecast"); }))
        end(m_server, SIGKILL);
}

bool IcecastStation::run(QProcess &process, const QString &command, const std::function<bool()> &isReady)
{
    QString wrapped = "setpriv --pdeathsig KILL ";
    if (::geteuid() == 0)
        wrapped += "--reuid nobody --regid nogroup --clear-groups ";
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.startCommand(wrapped + command);
    const auto runs = [&] { return process.state() == QProcess::Running; };
    return process.waitForStarted() && waitUntil([&] { return !runs() || isReady(); }) && runs();
}

void IcecastStation::end(QProcess &process, int signal)
{
    if (process.state() != QProcess::NotRunning)
        ::kill(pid_t(process.processId()), signal);
    process.waitForFinished();
}

QString IcecastStation::url() const { return QStringLiteral("http://127.0.0.1:%1/live").arg(m_port); }

bool IcecastStation::setTitle(const QString &title) const
{
    const QString text = QString::fromLatin1(QUrl::toPercentEncoding(title));
    return get("/admin/metadata?mount=/live&mode=updinfo&song=" + text).contains("<return>1</return>");
}

bool IcecastStation::hasListeners() const
{
    return !get("/admin/stats").contains("<listeners>0</listeners>");
}

QByteArray IcecastStation::get(const QString &path, qsizetype max) const
{
    constexpr int patience = 5000;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), m_port);
    if (!socket.waitForConnected(patience))
        return {};
    socket.write("GET " + path.toUtf8() + " HTTP/1.0\r\nAuthorization: Basic " +
                 QByteArray("admin:essai").toBase64() + "\r\n\r\n");
    QByteArray answer;
    while (answer.size() < max && (socket.bytesAvailable() > 0 || socket.waitForReadyRead(patience)))
        answer += socket.read(max - answer.size());
    return answer;
}

} // namespace orvel::test
