// Fuzz target for the panel records: any JSON document, and every member of it, is handed to every
// record's fromJson and the derived getters. RecordError is the one failure a record may raise;
// anything else escaping (another exception, a crash) fails the run.
#include "records/all_records.h"

#include <cstddef>
#include <cstdint>
#include <limits>

using namespace tirvex;

namespace {

// Builds T from the document and hands it to use; the use call sits inside the try, so a
// RecordError from a getter or from a nested build is swallowed too, while any other exception
// escapes to the fuzzer.
template <class T, class Use>
void build(const Json& doc, Use use) {
    try {
        use(T::fromJson(doc));
    } catch (const RecordError&) {
    }
}

// No-op consumer for records without getters, so they still go through fromJson.
void nothing(const auto&) {}

void feedAll(const Json& doc) {
    build<Payload>(doc, [&](const Payload& p) {
        for (const VpnServer& s : p.servers)
            (void)s.subtitle();
        (void)p.service.disabledReasonText();
        (void)p.service.isUsable();
        if (p.app.account)
            (void)p.app.account->display();
        // LiveInfo is read both from the whole document and from each entry of a servers array,
        // and each result is merged into the payload through withLive.
        build<LiveInfo>(doc, [&](const LiveInfo& live) { (void)p.withLive(live); });
        if (const auto s = doc.find("servers"); s != doc.end() && s->is_array())
            for (const Json& e : *s)
                build<LiveInfo>(e, [&](const LiveInfo& live) { (void)p.withLive(live); });
    });
    build<ServiceInfo>(doc, [](const ServiceInfo& s) { (void)s.disabledReasonText(); });
    build<VpnServer>(doc, [](const VpnServer& s) { (void)s.subtitle(); });
    build<AppMeta>(doc, nothing<AppMeta>);
    build<Notice>(doc, nothing<Notice>);
    build<Promo>(doc, nothing<Promo>);
    build<ReservedInfo>(doc, nothing<ReservedInfo>);
    build<TgAccount>(doc, [](const TgAccount& a) { (void)a.display(); });
    build<TgSub>(doc, [](const TgSub& s) { (void)s.usable(); });
    build<BypassMeta>(doc, nothing<BypassMeta>);
    build<AppLinks>(doc, nothing<AppLinks>);
    build<AppUpdate>(doc, [](const AppUpdate& u) { (void)u.file(QStringLiteral("windows")); });
    build<UpdateFile>(doc, nothing<UpdateFile>);
    build<LiveInfo>(doc, nothing<LiveInfo>);
    // Round trip: whatever fromJson accepted is written back with toJson and read again.
    build<AppMessage>(doc, [](const AppMessage& m) { (void)AppMessage::fromJson(m.toJson()); });
    build<LoginInfo>(doc, [](const LoginInfo& i) { (void)i.planNamesEn(); });
    build<AppOrder>(doc, [](const AppOrder& o) { (void)o.subjectText(); });
    build<ShopPlan>(doc, nothing<ShopPlan>);
    build<PayMethod>(doc, [](const PayMethod& m) {
        // Zero, small, large and both qint64 extremes are passed to priceFor for each method that
        // reads.
        for (qint64 price : {qint64(0), qint64(999), qint64(1234567), std::numeric_limits<qint64>::max(),
                             std::numeric_limits<qint64>::min()})
            (void)m.priceFor(price);
    });
    build<CryptoCurrency>(doc, nothing<CryptoCurrency>);
    build<WalletInfo>(doc, nothing<WalletInfo>);
    build<WalletTx>(doc, nothing<WalletTx>);
    build<RefInfo>(doc, nothing<RefInfo>);
    build<Ticket>(doc, [](const Ticket& t) { (void)t.lastBody(); });
    build<TicketMsg>(doc, nothing<TicketMsg>);
    build<TicketLast>(doc, nothing<TicketLast>);
    build<SmsStatus>(doc, nothing<SmsStatus>);
    build<AppDevice>(doc, nothing<AppDevice>);
    build<UsageDay>(doc, nothing<UsageDay>);
    build<BypassData>(doc, [](const BypassData& b) { (void)BypassData::fromJson(b.toJson()); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Parsed with exceptions off and no callback; malformed bytes give a discarded value, and the
    // input ends without feeding any record.
    const Json doc = Json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded())
        return 0;
    // The whole document first, then each object member one level down; deeper members are not
    // fed.
    feedAll(doc);
    // Members are records of their own in many answers (service, app, order, ticket ...).
    if (doc.is_object())
        for (const auto& member : doc.items())
            if (member.value().is_object())
                feedAll(member.value());
    return 0;
}
