// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mounts.h"

#include <QTest>

using namespace bb;

namespace {

// A Debian desktop as /proc/self/mountinfo lists it: root and home on their own disks.
const QByteArrayList kDesktop = {
    "22 1 254:1 / / rw,relatime shared:1 - ext4 /dev/vda1 rw,errors=remount-ro",
    "23 22 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw",
    "24 22 0:22 / /sys rw,nosuid,nodev,noexec,relatime shared:2 - sysfs sysfs rw",
    "25 22 0:5 / /dev rw,nosuid,relatime shared:8 - devtmpfs udev rw,size=4010000k",
    "26 22 0:23 / /run rw,nosuid,nodev,noexec,relatime shared:5 - tmpfs tmpfs rw,size=804000k",
    "27 22 254:2 / /home rw,relatime shared:30 - ext4 /dev/vda2 rw",
    "28 26 0:44 / /run/user/1000 rw,nosuid,nodev,relatime shared:400 - tmpfs tmpfs rw,mode=700",
    "29 28 0:45 / /run/user/1000/gvfs rw,nosuid,nodev,relatime shared:410 - fuse.gvfsd-fuse "
    "gvfsd-fuse rw,user_id=1000,group_id=1000",
};

QVector<MountEntry> parsed(const QByteArrayList& lines) {
    QVector<MountEntry> out;
    for (const QByteArray& line : lines) {
        const auto m = parseMountInfoLine(line);
        if (!m)
            qFatal("not a mountinfo line: %s", line.constData());
        out.append(*m);
    }
    return out;
}

QStringList roots(const QVector<DrivePlace>& places) {
    QStringList out;
    for (const DrivePlace& p : places)
        out << p.root;
    return out;
}

} // namespace

class TestMounts : public QObject {
    Q_OBJECT

private slots:
    void parsesFieldsAndEscapes();
    void refusesOtherLines_data();
    void refusesOtherLines();
    void drivePlaces_data();
    void drivePlaces();
    void homeShowsItsSizeOnlyOnItsOwnVolume();
    void driveLabel_data();
    void driveLabel();
};

void TestMounts::parsesFieldsAndEscapes() {
    // Optional fields before the dash vary in number; a blank in a name is written \040.
    const auto m = parseMountInfoLine("90 27 8:17 / /media/anna/Urlaub\\0402024 rw,nosuid shared:7 "
                                      "master:1 - vfat /dev/sdb1 rw,uid=1000\n");
    QVERIFY(m);
    QCOMPARE(m->device, QStringLiteral("8:17"));
    QCOMPARE(m->root, QStringLiteral("/"));
    QCOMPARE(m->mountPoint, QStringLiteral("/media/anna/Urlaub 2024"));
    QCOMPARE(m->fsType, QStringLiteral("vfat"));
    QCOMPARE(m->source, QStringLiteral("/dev/sdb1"));
    QCOMPARE(m->superOptions, QStringLiteral("rw,uid=1000"));
}

void TestMounts::refusesOtherLines_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no dash") << QByteArray("22 1 254:1 / / rw,relatime shared:1 ext4 /dev/vda1 rw");
    QTest::newRow("cut after the dash") << QByteArray("22 1 254:1 / / rw,relatime - ext4");
}

void TestMounts::refusesOtherLines() {
    QFETCH(QByteArray, line);
    QVERIFY(!parseMountInfoLine(line));
}

void TestMounts::drivePlaces_data() {
    QTest::addColumn<QByteArrayList>("extra"); // mounted after the desktop's own
    QTest::addColumn<QStringList>("expected");
    const QStringList base = {"/", "/home/anna"};

    QTest::newRow("desktop alone: root and home") << QByteArrayList() << base;
    QTest::newRow("camera card under /media")
        << QByteArrayList{"90 27 8:17 / /media/anna/FOTOS rw,nosuid - vfat /dev/sdb1 rw"}
        << base + QStringList{"/media/anna/FOTOS"};
    QTest::newRow("Fedora card under /run/media")
        << QByteArrayList{"91 26 8:33 / /run/media/anna/KAMERA rw - exfat /dev/sdc1 rw"}
        << base + QStringList{"/run/media/anna/KAMERA"};
    QTest::newRow("another user's card under /run/media")
        << QByteArrayList{"91 26 8:33 / /run/media/bert/KAMERA rw - exfat /dev/sdc1 rw"} << base;
    QTest::newRow("disk under /mnt and inside home, sorted by folder")
        << QByteArrayList{"93 27 8:49 / /mnt/archiv rw - ext4 /dev/sdd1 rw",
                          "92 27 0:50 / /home/anna/nas rw - fuse.sshfs anna@nas:/fotos rw"}
        << base + QStringList{"/home/anna/nas", "/mnt/archiv"};
    QTest::newRow("/boot and /boot/efi")
        << QByteArrayList{"30 22 254:3 / /boot rw - ext2 /dev/vda3 rw",
                          "31 30 254:4 / /boot/efi rw - vfat /dev/vda4 rw"}
        << base;
    QTest::newRow("tmpfs under /mnt")
        << QByteArrayList{"32 22 0:60 / /mnt/ram rw - tmpfs tmpfs rw,size=1g"} << base;
    QTest::newRow("overlay under /mnt")
        << QByteArrayList{"33 22 0:61 / /mnt/merged rw - overlay overlay rw,lowerdir=/a"} << base;
    QTest::newRow("bind of a folder of the home disk")
        << QByteArrayList{"34 22 254:2 /anna/Bilder /mnt/bilder rw - ext4 /dev/vda2 rw"} << base;
    QTest::newRow("card mounted a second time under /mnt")
        << QByteArrayList{"90 27 8:17 / /media/anna/FOTOS rw - vfat /dev/sdb1 rw",
                          "95 22 8:17 / /mnt/fotos rw - vfat /dev/sdb1 rw"}
        << base + QStringList{"/media/anna/FOTOS"};
    QTest::newRow("snap loop")
        << QByteArrayList{"40 22 7:0 / /snap/core22/864 ro - squashfs /dev/loop0 ro",
                          "41 22 7:1 / /mnt/snapimage ro - squashfs /dev/loop1 ro"}
        << base;
    QTest::newRow("mount in a hidden folder of home")
        << QByteArrayList{"42 27 0:62 / /home/anna/.cache/doc rw - fuse.portal portal rw"} << base;
    QTest::newRow("ISO image on a loop device under /mnt")
        << QByteArrayList{"43 22 7:2 / /mnt/cd ro - iso9660 /dev/loop2 ro"}
        << base + QStringList{"/mnt/cd"};
    QTest::newRow("automount place and the disk mounted on it")
        << QByteArrayList{"44 22 0:63 / /mnt/usb rw - autofs systemd-1 rw,fd=50",
                          "45 44 8:65 / /mnt/usb rw - ext4 /dev/sde1 rw"}
        << base + QStringList{"/mnt/usb"};
}

void TestMounts::drivePlaces() {
    QFETCH(QByteArrayList, extra);
    QFETCH(QStringList, expected);
    const QVector<DrivePlace> places = bb::drivePlaces(
        parsed(kDesktop + extra), QStringLiteral("/home/anna"), QStringLiteral("anna"));
    QCOMPARE(roots(places), expected);
    QCOMPARE(places[0].kind, DrivePlace::Kind::Computer);
    QCOMPARE(places[1].kind, DrivePlace::Kind::Home);
    for (int i = 2; i < places.size(); ++i)
        QCOMPARE(places[i].kind, DrivePlace::Kind::Volume);
}

void TestMounts::homeShowsItsSizeOnlyOnItsOwnVolume() {
    const QString home = QStringLiteral("/home/anna");
    // kDesktop mounts /home, not /home/anna: the home folder lies on another volume.
    QVERIFY(!bb::drivePlaces(parsed(kDesktop), home, "anna")[1].ownVolume);
    const QByteArrayList ownHome = {"22 1 254:1 / / rw - ext4 /dev/vda1 rw",
                                    "27 22 254:2 / /home/anna rw - ext4 /dev/vda2 rw"};
    QVERIFY(bb::drivePlaces(parsed(ownHome), home, "anna")[1].ownVolume);
    // A btrfs subvolume mounted as home is its own place, not a bind of the root's disk.
    const QByteArrayList subvolumes = {
        "22 1 0:31 /@ / rw - btrfs /dev/nvme0n1p2 rw,subvol=/@",
        "27 22 0:31 /@home /home/anna rw - btrfs /dev/nvme0n1p2 rw,subvol=/@home"};
    QVERIFY(bb::drivePlaces(parsed(subvolumes), home, "anna")[1].ownVolume);
}

void TestMounts::driveLabel_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("ownVolume");
    QTest::addColumn<QString>("volumeName");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("expected");
    const int computer = int(DrivePlace::Kind::Computer);
    const int home = int(DrivePlace::Kind::Home);
    const int volume = int(DrivePlace::Kind::Volume);
    QTest::newRow("card by its volume name") << volume << "/media/anna/sdb1" << true << "FOTOS"
                                             << qint64(31'914'983'424) << "FOTOS (31,9 GB)";
    QTest::newRow("no volume name: the folder's name")
        << volume << "/mnt/archiv" << true << "" << qint64(2'000'398'934'016) << "archiv (2,0 TB)";
    QTest::newRow("size unknown") << volume << "/mnt/nas" << true << "" << qint64(0) << "nas";
    QTest::newRow("root") << computer << "/" << true << "vda1" << qint64(105'088'212'992)
                          << "Computer (105,1 GB)";
    QTest::newRow("home on the root's volume")
        << home << "/home/anna" << false << "" << qint64(105'088'212'992) << "Persönlicher Ordner";
    QTest::newRow("home on its own volume")
        << home << "/home/anna" << true << "" << qint64(500'000'000'000)
        << "Persönlicher Ordner (500,0 GB)";
}

void TestMounts::driveLabel() {
    QFETCH(int, kind);
    QFETCH(QString, root);
    QFETCH(bool, ownVolume);
    QFETCH(QString, volumeName);
    QFETCH(qint64, bytes);
    QFETCH(QString, expected);
    const DrivePlace place{DrivePlace::Kind(kind), root, ownVolume};
    QCOMPARE(bb::driveLabel(place, volumeName, bytes), expected);
}

QTEST_APPLESS_MAIN(TestMounts)
#include "tst_mounts.moc"
