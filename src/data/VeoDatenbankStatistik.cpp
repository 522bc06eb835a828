// The figures of a bazaar's statistics that the journal holds, added up by
// the tables (SQL aggregates): sales and cancellations per hour and per till.

#include "VeoDatenbankIntern.h"

#include <map>

using namespace DatenbankIntern;

namespace {

// Zeit is written as an ISO text (yyyy-MM-ddTHH:mm…), so its first 13 characters end at the hour:
// sales at 10:05 and 10:55 share the key …T10.
QString schluesselSql(TVeoDatenbank::JournalNach nach)
{
    // The hour as the time text starts: the same on both engines.
    return nach == TVeoDatenbank::JournalNach::Stunde ? QStringLiteral("substr(Zeit, 1, 13)")
                                                      : QStringLiteral("Kasse");
}

} // namespace

// Runs one grouped read on the journal and one on the cancellations, merging both by key into a
// map, then copies the map out in key order.
bool TVeoDatenbank::JournalLesen(int32_t boersenNummer, JournalNach nach,
                                 std::vector<JournalGruppe>& gruppen, TVeoFehler* fehler)
{
    // On any failure the caller gets an empty list.
    gruppen.clear();
    Datenspeicher* s = m_Speicher;
    const QString vorgang = QStringLiteral("Die Verkäufe der Börse konnten nicht gelesen werden.");
    const QString schluessel = schluesselSql(nach);
    std::map<QString, JournalGruppe> nachSchluessel;
    const bool verkaeufe = s->Lesen(
        kVerkaeufe,
        QStringLiteral("SELECT %1, count(*), %2 FROM Verkaeufe WHERE BoersenNummer = ? "
                       "GROUP BY %1")
            .arg(schluessel, rappenSumme(QStringLiteral("Summe"))),
        {boersenNummer},
        [&](const QSqlQuery& q) {
            // operator[] creates the group on first sight of a key, so an hour or till with only
            // cancellations still gets a group.
            JournalGruppe& g = nachSchluessel[q.value(0).toString()];
            g.Verkaeufe = q.value(1).toInt();
            g.Summe = Franken(q.value(2).toLongLong());
        },
        vorgang, fehler);
    // The cancellations are read only when the sales read succeeded.
    const bool stornos =
        verkaeufe &&
        s->Lesen(
            kStornos,
            QStringLiteral("SELECT %1, count(*), %2 FROM Stornos WHERE BoersenNummer = ? "
                           "GROUP BY %1")
                .arg(schluessel, rappenSumme(QStringLiteral("Preis"))),
            {boersenNummer},
            [&](const QSqlQuery& q) {
                JournalGruppe& g = nachSchluessel[q.value(0).toString()];
                g.Stornos = q.value(1).toInt();
                g.StornoSumme = Franken(q.value(2).toLongLong());
            },
            QStringLiteral("Die Stornos der Börse konnten nicht gelesen werden."), fehler);
    if (!stornos)
        return false;
    gruppen.reserve(nachSchluessel.size());
    for (auto& [name, gruppe] : nachSchluessel) {
        // The key lives only in the map, so it is copied into the group before the group leaves
        // it.
        gruppe.Schluessel = name;
        gruppen.push_back(gruppe);
    }
    return true;
}
