#include "accounting_windows_fixture.h"

#include <QListWidget>
#include <QTest>

namespace shopfloor::logs {

QVariant Evaluate(BrowserView& browser, const QString& script)
{
    QVariant answer;
    bool done = false;
    browser.page()->runJavaScript(script, [&](const QVariant& value) {
        answer = value;
        done = true;
    });
    for (int i = 0; i < 300 && !done; ++i)
        QTest::qWait(20);
    return answer;
}

QVariant Eventually(BrowserView& browser, const QString& script)
{
    QVariant answer;
    for (int i = 0; i < 100; ++i) {
        answer = Evaluate(browser, script);
        if (answer.isValid() && answer.toString() != "0" && !answer.toString().isEmpty())
            break;
        QTest::qWait(50);
    }
    return answer;
}

bool Until(BrowserView& browser, const QString& script)
{
    for (int i = 0; i < 150; ++i) {
        if (Evaluate(browser, script).toBool())
            return true;
        QTest::qWait(50);
    }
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
