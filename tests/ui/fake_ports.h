// Fakes of the UI ports: they record what a controller asked for and answer with scripted values,
// either at once or when the test decides.
#pragma once

#include "ui/ui_ports.h"
#include "ui/ui_result.h"

#include <QList>
#include <deque>

namespace tirvex::test {

class FakeModals : public ModalPort {
public:
    QList<ModalRequest> modals;
    QList<SheetRequest> sheets;
    // Answers, in order; an empty queue answers none (as a tap outside does).
    std::deque<QVariant> answers;
    // What openCount reports.
    int open = 0;
    int openCount() const override { return open; }

    QCoro::Task<QVariant> showCenterModal(ModalRequest request) override {
        modals.append(request);
        co_return next();
    }
    QCoro::Task<QVariant> showSheet(SheetRequest request) override {
        sheets.append(request);
        co_return next();
    }

private:
    QVariant next() {
        if (answers.empty())
            return {};
        QVariant v = answers.front();
        answers.pop_front();
        return v;
    }
};

// A navigator whose pushes stay open until the test pops them.
class FakeNavigator : public NavigatorPort {
public:
    QList<PageRequest> pushed;
    QList<PageRequest> replaced;
    std::vector<UiResult> open;

    QCoro::Task<QVariant> push(PageRequest page) override {
        pushed.append(page);
        UiResult r;
        open.push_back(r);
        QVariant value = co_await r;
        co_return value;
    }
    void pop(const QVariant& result) override {
        if (open.empty())
            return;
        UiResult r = open.back();
        open.pop_back();
        r.resolve(result);
    }
    void replaceAll(PageRequest page) override {
        replaced.append(page);
        for (UiResult& r : open)
            r.resolve();
        open.clear();
    }
    int depth() const override { return int(open.size()) + 1; }
};

class FakeSnacks : public SnackPort {
public:
    QList<SnackRequest> shown;
    int hidden = 0;
    void showSnack(const SnackRequest& s) override { shown.append(s); }
    void hideSnack() override { ++hidden; }
};

} // namespace tirvex::test
