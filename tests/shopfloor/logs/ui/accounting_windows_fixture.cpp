#include "accounting_windows_fixture.h"

#include <QDeadlineTimer>
#include <QListWidget>
#include <QTest>

#include <memory>

namespace shopfloor::logs {

namespace {

// How long a page may take to answer, or to come to what a test waits for: far more than an idle
// machine needs, so that a busy one does not fail a test that a broken page still fails.
constexpr int Patience = 30000;

} // namespace

QVariant Evaluate(BrowserView& browser, const QString& script)
{
    // The answer outlives this call: a page that answers after the patience writes into it.
    struct Answer {
        QVariant value;
        bool done = false;
    };
    const auto answer = std::make_shared<Answer>();
    browser.page()->runJavaScript(script, [answer](const QVariant& value) {
        answer->value = value;
        answer->done = true;
    });
    const QDeadlineTimer deadline(Patience);
    while (!answer->done && !deadline.hasExpired())
        QTest::qWait(20);
    return answer->value;
}

QVariant Eventually(BrowserView& browser, const QString& script)
{
    QVariant answer;
    const QDeadlineTimer deadline(Patience);
    do {
        answer = Evaluate(browser, script);
        if (answer.isValid() && answer.toString() != "0" && !answer.toString().isEmpty())
            break;
        QTest::qWait(50);
    } while (!deadline.hasExpired());
    return answer;
}

bool Until(BrowserView& browser, const QString& script)
{
    const QDeadlineTimer deadline(Patience);
    do {
        if (Evaluate(browser, script).toBool())
            return true;
        QTest::qWait(50);
    } while (!deadline.hasExpired());
    return false;
}

void Pick(QListWidget& list, const std::string& text)
{
    const auto found = list.findItems(QString::fromStdString(text), Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text;
    list.clearSelection();
    list.setCurrentItem(found.front());
    found.front()->setSelected(true);
}

} // namespace shopfloor::logs
