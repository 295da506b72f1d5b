// The pure text rules of the platform layer, Windows rules included.
#include "platform/platform_text.h"

#include <gtest/gtest.h>

using namespace tirvex;
namespace pt = tirvex::platform_text;

TEST(PlatformText, DeviceIdKeepsLettersAndDigitsAndCutsTo64) {
    // The result is "w" followed by the ASCII letters and digits of the machine identifier,
    // hyphens dropped; the host name is ignored when an identifier is given.
    EXPECT_EQ(pt::deviceId(QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301"), QStringLiteral("win-x")),
              QStringLiteral("w3f2504e04f8911d39a0c0305e82c3301"));
    // No machine identifier: "w", then "win", then the host name's letters and digits.
    EXPECT_EQ(pt::deviceId(QString(), QStringLiteral("win-DESK_TOP 7")), QStringLiteral("wwinDESKTOP7"));
    // "w", "win" and 100 letters would make 104 characters. The result is cut to 64, keeping "w",
    // "win" and the first 60 letters.
    const QString longHost = QStringLiteral("win-") + QString(100, QLatin1Char('a'));
    const QString id = pt::deviceId(QString(), longHost);
    EXPECT_EQ(id.size(), 64);
    EXPECT_TRUE(id.startsWith(QStringLiteral("wwinaaa")));
    // Non-ASCII letters are dropped, not kept.
    EXPECT_EQ(pt::deviceId(QStringLiteral("رایانه-ab1"), QString()), QStringLiteral("wab1"));
}

TEST(PlatformText, WindowsMachineGuidFromRegOutput) {
    const QString out = QStringLiteral(
        "\r\nHKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Cryptography\r\n"
        "    MachineGuid    REG_SZ    6d3a1c5e-8f0b-4b61-9c2d-0e1f2a3b4c5d\r\n\r\n");
    // The value is the text after REG_SZ on the MachineGuid line, and the surrounding CRLF lines
    // are ignored; output without such a line, like the error message, gives an empty string.
    EXPECT_EQ(pt::winMachineGuid(out), QStringLiteral("6d3a1c5e-8f0b-4b61-9c2d-0e1f2a3b4c5d"));
    EXPECT_EQ(pt::winMachineGuid(QStringLiteral("ERROR: The system was unable to find the specified registry key")),
              QString());
    // Arguments for a reg query of the MachineGuid value under the HKLM Cryptography key.
    EXPECT_EQ(pt::winMachineGuidArgs(),
              (QStringList{"query", "HKLM\\SOFTWARE\\Microsoft\\Cryptography", "/v", "MachineGuid"}));
}

TEST(PlatformText, WindowsNameFollowsTheBuildNumber) {
    // Build 22000 and above is named Windows 11 and anything lower Windows 10. 21999 and 22000 pin
    // the boundary, a fourth version part is ignored, and text with no build number falls back to
    // Windows 10.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"10.0.19045", "Windows 10"}, {"10.0.21999", "Windows 10"}, {"10.0.22000", "Windows 11"},
        {"10.0.26100.1", "Windows 11"}, {"Windows", "Windows 10"},  {"", "Windows 10"},
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ(pt::windowsName(QString::fromLatin1(text)), QString::fromLatin1(name)) << text;
}

TEST(PlatformText, LinuxMachineId) {
    // The trailing newline is trimmed and letter case is kept; the literal "uninitialized" and
    // empty content both mean no identifier.
    EXPECT_EQ(pt::linuxMachineId("0123456789abcdef0123456789ABCDEF\n"), QStringLiteral("0123456789abcdef0123456789ABCDEF"));
    EXPECT_EQ(pt::linuxMachineId("uninitialized\n"), QString());
    EXPECT_EQ(pt::linuxMachineId(""), QString());
}

TEST(PlatformText, PingOutputs) {
    // Each output line goes to both parsers. win and linux_ hold what each one must give, and
    // nullopt means no reading.
    struct Case {
        const char* out;
        std::optional<int> win;
        std::optional<int> linux_;
    };
    // The Windows parser takes the whole number after "=" or "<", so "time<1ms" gives 1 and
    // "Zeit=23 MS" gives 23. The Linux parser rounds fractional times, 13.6 to 14 and 0.045 to 0,
    // yet gives nothing for the "Zeit" line. A loss summary with "time 0ms" gives nothing to
    // either.
    const std::vector<Case> cases{
        {"Reply from 1.1.1.1: bytes=32 time=14ms TTL=57", 14, 14},
        {"Reply from 127.0.0.1: bytes=32 time<1ms TTL=128", 1, 1},
        {"Antwort von 1.1.1.1: Bytes=32 Zeit=23 MS TTL=57", 23, std::nullopt},
        {"Request timed out.", std::nullopt, std::nullopt},
        // No "=" or "<" right before the number.
        {"Minimum 14ms, Maximum 15ms", std::nullopt, std::nullopt},
        {"64 bytes from 1.1.1.1: icmp_seq=1 ttl=57 time=13.6 ms", std::nullopt, 14},
        {"64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.045 ms", std::nullopt, 0},
        {"1 packets transmitted, 0 received, 100% packet loss, time 0ms", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pt::winPingMs(QString::fromUtf8(c.out)), c.win) << c.out;
        EXPECT_EQ(pt::linuxPingMs(QString::fromUtf8(c.out)), c.linux_) << c.out;
    }
    // Both send one echo request. Windows waits up to 2000 ms through -w, Linux up to 2 s through
    // -W, and the host always comes last.
    EXPECT_EQ(pt::winPingArgs(QStringLiteral("h")), (QStringList{"-n", "1", "-w", "2000", "h"}));
    EXPECT_EQ(pt::linuxPingArgs(QStringLiteral("h")), (QStringList{"-c", "1", "-W", "2", "h"}));
}

TEST(PlatformText, OnlyWebAndTelegramLinksAreOpenable) {
    const std::vector<std::pair<const char*, bool>> cases{
        {"https://example.com/pay?x=1", true},
        {"HTTP://example.com", true},
        {"tg://resolve?domain=tirvex", true},
        {"  https://t.me/tirvex  ", true},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"file:///C:/Windows/System32/calc.exe", false},
        {"\\\\server\\share\\run.exe", false},
        {"C:\\Windows\\notepad.exe", false},
        {"javascript:alert(1)", false},
        {"ms-settings:network", false},
        {"mailto:help@example.com", false},
        {"/relative/path", false},
        {"example.com", false},
        {"", false},
    };
    for (const auto& [link, ok] : cases)
        EXPECT_EQ(pt::openableLink(QString::fromUtf8(link)).has_value(), ok) << link;
    // The link is passed unchanged as the last argument, after the FileProtocolHandler entry.
    EXPECT_EQ(pt::winOpenLinkArgs(QStringLiteral("https://a")),
              (QStringList{"url.dll,FileProtocolHandler", "https://a"}));
}

TEST(PlatformText, WindowsCoreAndAddressCommands) {
    // /F forces the kill, /T takes child processes too, and each image name gets its own /IM.
    EXPECT_EQ(pt::winTaskkillArgs(QStringLiteral("tirvex-core.exe"), QStringLiteral("tirvex-xray.exe")),
              (QStringList{"/F", "/T", "/IM", "tirvex-core.exe", "/IM", "tirvex-xray.exe"}));
    const QStringList slotAddresses{"172.29.183.1", "172.29.183.5", "172.29.183.9", "172.29.183.13"};
    // The PowerShell script removes each address from both the active and the persistent policy
    // store without prompting, with errors silenced, so an address that is already gone does not
    // stop the loop.
    EXPECT_EQ(pt::winRemoveAddressesCommand(slotAddresses),
              QStringLiteral("foreach ($s in 'ActiveStore','PersistentStore') { foreach ($ip in "
                             "@('172.29.183.1','172.29.183.5','172.29.183.9','172.29.183.13')) { "
                             "Remove-NetIPAddress -IPAddress $ip -PolicyStore $s -Confirm:$false "
                             "-ErrorAction SilentlyContinue } }"));
    // Three fixed flags come first, then the whole script as a single fourth argument for
    // -Command.
    const QStringList args = pt::winRemoveAddressesArgs(slotAddresses);
    ASSERT_EQ(args.size(), 4);
    EXPECT_EQ(args.mid(0, 3), (QStringList{"-NoProfile", "-NonInteractive", "-Command"}));
    // The picker runs PowerShell with -STA, filters to jpg, jpeg, png and webp files, and writes
    // only the chosen file name to standard output.
    const QStringList pick = pt::winPickImageArgs();
    ASSERT_EQ(pick.size(), 4);
    EXPECT_EQ(pick.mid(0, 3), (QStringList{"-NoProfile", "-STA", "-Command"}));
    EXPECT_TRUE(pick[3].contains(QStringLiteral("'Images|*.jpg;*.jpeg;*.png;*.webp'")));
    EXPECT_TRUE(pick[3].endsWith(QStringLiteral("[Console]::Out.Write($f.FileName) }")));
}

TEST(PlatformText, LinuxAddressesOnDevices) {
    // The input has one line per address in the shape shown: index, device, inet, address with
    // prefix length, and a backslash before the trailing fields.
    const QString out = QStringLiteral(
        "1: lo    inet 127.0.0.1/8 scope host lo\\       valid_lft forever preferred_lft forever\n"
        "7: TirvexVPN-2    inet 172.29.183.5/30 brd 172.29.183.7 scope global TirvexVPN-2\\ valid_lft forever\n"
        "9: eth0@if10    inet 172.29.183.13/24 scope global eth0\\ valid_lft forever\n"
        "11: tun9    inet 172.29.183.50/30 scope global tun9\n");
    const auto found = pt::linuxAddressesOnDevices(out, {"172.29.183.1", "172.29.183.5", "172.29.183.9", "172.29.183.13"});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], (std::pair<QString, QString>{"TirvexVPN-2", "172.29.183.5/30"}));
    EXPECT_EQ(found[1], (std::pair<QString, QString>{"eth0", "172.29.183.13/24"}));
    EXPECT_TRUE(pt::linuxAddressesOnDevices(QString(), {"172.29.183.1"}).empty());
}

TEST(PlatformText, OwnCoresAreThoseOfOurDataFolder) {
    // A process counts as ours only when its name is in names and its arguments point into data,
    // either through "-D" naming the folder or through a config path inside it.
    const QStringList names{"tirvex-core", "tirvex-xray"};
    const QString data = QStringLiteral("/home/u/.local/share/TirvexVPN");
    EXPECT_TRUE(pt::linuxIsOwnCore("tirvex-core", {"/opt/t/core/tirvex-core", "run", "-c", data + "/core.json", "-D", data},
                                   names, data));
    // A trailing slash on the folder still matches, and the first argument may be a bare program
    // name or an absolute path.
    EXPECT_TRUE(pt::linuxIsOwnCore("tirvex-xray", {"tirvex-xray", "run", "-c", data + "/xray.json"}, names, data + "/"));
    // Another user's or another copy's folder, a prefix look-alike, or another program name.
    EXPECT_FALSE(pt::linuxIsOwnCore("tirvex-core", {"tirvex-core", "run", "-c", "/tmp/x/core.json", "-D", "/tmp/x"},
                                    names, data));
    // "TirvexVPN-old" shares the folder's text as a prefix but is a different folder, so it must
    // not match.
    EXPECT_FALSE(pt::linuxIsOwnCore("tirvex-core", {"tirvex-core", "-D", data + "-old"}, names, data));
    EXPECT_FALSE(pt::linuxIsOwnCore("bash", {"bash", data + "/core.json"}, names, data));
    // An empty data folder matches no process at all.
    EXPECT_FALSE(pt::linuxIsOwnCore("tirvex-core", {"tirvex-core", "run"}, names, QString()));
}
