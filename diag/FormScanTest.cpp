/*
 * Runs the scan test dialog: a click checks the width field and opens the TSPL port, then a timer
 * drives scan cycles until one reports a scan, the cycle count passes kScanCycles or the dialog
 * closes. Each tick stops the timer and hands one runScanCycle call to m_cycle, which runs it
 * beside the window and gives the result to cycleDone on the window's thread. cycleDone either
 * ends the test or restarts the timer, so at most one cycle is in flight and the interval is the
 * pause between cycles. m_cancel is the flag shared with the running cycle.
 */
#include "diag/FormScanTest.h"
#include "app/CommonTexts.h"
#include "app/UiFont.h"
#include "comm/mdlPrinterLib.h"
#include "diag/DiagPort.h"
#include "diag/DiagWidgets.h"
#include "platform/MessageService.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace lu::diag {

using comm::PortSet;
using comm::PrinterLib;

namespace {
QLabel *label(QWidget *parent, const char *name, const char *text, const QRect &geometry)
{
    auto *l = make<QLabel>(parent, name, geometry);
    l->setText(QString::fromUtf8(text));
    return l;
}
platform::MessageService &msg() { return platform::MessageService::instance(); }
} // namespace

T_frmScanTest::T_frmScanTest(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("T_frmScanTest"));
    setFixedSize(340, 190);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8("扫描测试"));
    m_gpbParams = make<QGroupBox>(this, "gpbParams", QRect(12, 10, 316, 112));
    m_gpbParams->setTitle(QString::fromUtf8("测试参数"));
    label(m_gpbParams, "lblPrintWidth", "可打印宽度：", QRect(14, 32, 100, 24));
    m_edtPrintWidth = make<QLineEdit>(m_gpbParams, "edtPrintWidth", QRect(118, 30, 80, 26));
    m_edtPrintWidth->setText(QStringLiteral("50"));
    label(m_gpbParams, "lblPrintWidthUnit", "(<=108mm)", QRect(206, 32, 100, 24));
    label(m_gpbParams, "lblPrintHeight", "可打印高度：", QRect(14, 70, 100, 24));
    m_edtPrintHeight = make<QLineEdit>(m_gpbParams, "edtPrintHeight", QRect(118, 68, 80, 26));
    m_edtPrintHeight->setText(QStringLiteral("30"));
    label(m_gpbParams, "lblPrintHeightUnit", "mm", QRect(206, 70, 100, 24));
    m_btnScanTest = make<QPushButton>(this, "btnScanTest", QRect(112, 138, 116, 34));
    m_btnScanTest->setText(QString::fromUtf8("扫描测试"));
    m_tmrScanTest = new QTimer(this);
    m_tmrScanTest->setObjectName(QStringLiteral("tmrScanTest"));
    m_tmrScanTest->setInterval(kScanCyclePauseMs);
    connect(m_btnScanTest, &QPushButton::clicked, this, [this] { btnScanTestClick(); });
    connect(m_tmrScanTest, &QTimer::timeout, this, [this] { tmrScanTestTimer(); });
}

T_frmScanTest::~T_frmScanTest()
{
    // The running cycle's lambda captures this, so the flag is raised and the cycle awaited before
    // any member goes away.
    m_cancel = true;
    m_cycle.wait();
}

void T_frmScanTest::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimized window;
    // only a show asked for by the program reapplies the icon, language and font.
    if (!event->spontaneous())
        FormShow();
}

void T_frmScanTest::FormShow()
{
    setWindowIcon(toolIcon());
    InitLanguage();
    app::applyUiFont(this, app::readUiFont());
}

bool T_frmScanTest::isTesting() const { return m_testing; }

void T_frmScanTest::btnScanTestClick()
{
    const QString problem = scanWidthProblem(m_edtPrintWidth->text());
    if (!problem.isEmpty()) {
        msg().error(app::CommonTexts::titleError(), problem);
        return;
    }
    const int32_t r = openTsplPort();
    // A port that is already open counts as usable too.
    if (r != comm::kPortOk && r != comm::kPortAlreadyOpen) {
        msg().error(app::CommonTexts::titleError(), PrinterLib::portErrorMessage(r));
        return;
    }
    m_btnScanTest->setEnabled(false);
    // Count and flags are reset before the first tick so that a previous test's cancel or cycle
    // count does not carry over.
    m_cycles = 0;
    m_testing = true;
    m_cancel = false;
    m_tmrScanTest->start();
}

void T_frmScanTest::tmrScanTestTimer()
{
    // Stopping first makes the timer fire once per cycle; cycleDone restarts it only when the
    // cycle found no scan.
    m_tmrScanTest->stop();
    ++m_cycles;
    if (m_cycles > kScanCycles) {
        endTest();
        // Ten cycles without a scan: say so rather than end without a word.
        msg().information(app::CommonTexts::titleMessage(), noScanText());
        return;
    }
    // The field texts are copied here so that the cycle never touches the line edits from its own
    // thread.
    const QString width = m_edtPrintWidth->text();
    const QString height = m_edtPrintHeight->text();
    // A cycle waits up to ten reads for the scanner: it runs beside the window.
    m_cycle.start<ScanCycleResult>(
        this, [width, height, this] { return runScanCycle(width, height, &m_cancel); },
        [this](const ScanCycleResult &result) { cycleDone(result); });
}

void T_frmScanTest::cycleDone(const ScanCycleResult &result)
{
    // A cycle that ends after the test was ended or cancelled must not restart the timer.
    if (!m_testing || m_cancel)
        return;
    if (result.scanned)
        endTest();
    else
        m_tmrScanTest->start();
}

void T_frmScanTest::endTest()
{
    m_testing = false;
    m_btnScanTest->setEnabled(true);
}

void T_frmScanTest::done(int result)
{
    // Closing in the middle of a test ends it: no further cycle, and the port is closed.
    const bool wasTesting = m_testing;
    // The flag is raised and the timer stopped before waiting, so no new cycle can start while the
    // current one is awaited.
    m_cancel = true;
    m_tmrScanTest->stop();
    m_cycle.wait();
    m_testing = false;
    // The port is closed only when a test was running at close time.
    if (wasTesting)
        PrinterLib::instance().ClosePort(PortSet::TSPL);
    QDialog::done(result);
}

} // namespace lu::diag
