#pragma once
// The small bazaar the statistics tests read, written into the table files
// past the program. Bazaar 2 ("Herbstbörse", active) sold in two hours at
// two tills:
//   10:15 Kasse 1  articles 1, 3     7.00
//   10:40 Kasse 2  articles 4, 7     6.51
//   12:05 Kasse 1  article 6        20.50
// and article 7 (1.50) was cancelled at Kasse 1 at 12:30 (sold flag back
// to 0). Vendors: 1 "AA" (articles 1 to 3), 2 "BB" (4, 5, 7); article 6
// belongs to vendor 9, deleted since. Prices at the band edges: 2.00, 2.01,
// 5.00, 5.01, 20.00, 20.50, 1.50. Bazaar 1 (ended) lasted two days: it
// sold article 8 (3.00, vendor 1) on the first at 09:00 at Kasse 1 and
// article 9 (4.00, vendor 2) on the second at 10:30 at Kasse 2; bazaar 3
// has nothing at all.

#include "support/TestDaten.h"

#include <QList>
#include <QPair>

// The rows as (table, statement) pairs, the same SQL for files and server.
inline QList<QPair<QString, QString>> statistikBestandSql()
{
    return {
        {QStringLiteral("BoersenInfo"),
         QStringLiteral("INSERT INTO BoersenInfo VALUES (1, 'Frühjahrsbörse', 0, 10, "
                        "'2026-03-14', '2026-03-14', 0), (2, 'Herbstbörse', 0, 10, '2026-10-03', "
                        "'1899-12-30', 1), (3, 'Leere Börse', 0, 10, '2027-03-13', "
                        "'2027-03-13', 0)")},
        {QStringLiteral("Personen"),
         QStringLiteral("INSERT INTO Personen VALUES (1, 'AA', 'Adler', 'Anna', 'Amselweg 1', "
                        "'10115', 'Berlin'), (2, 'BB', 'Bauer', 'Berta', 'Birkenweg 2', "
                        "'10115', 'Berlin')")},
        {QStringLiteral("Artikel"),
         QStringLiteral("INSERT INTO Artikel VALUES (1, 'Jacke', 2, 2.0, 1), "
                        "(2, 'Mütze', 2, 2.01, 0), (3, 'Hose', 2, 5.0, 1), "
                        "(4, 'Puzzle', 2, 5.01, 1), (5, 'Laufrad', 2, 20.0, 0), "
                        "(6, 'Kinderwagen', 2, 20.5, 1), (7, 'Buch', 2, 1.5, 0), "
                        "(8, 'Schal', 1, 3.0, 1), (9, 'Ball', 1, 4.0, 1)")},
        {QStringLiteral("Anbieter"),
         QStringLiteral("INSERT INTO Anbieter VALUES (1, 1), (2, 1), (3, 1), (4, 2), (5, 2), "
                        "(7, 2), (6, 9), (8, 1), (9, 2)")},
        {QStringLiteral("Verkaeufe"),
         QStringLiteral("INSERT INTO Verkaeufe (VerkaufsId, Kasse, Zeit, BoersenNummer, Summe, "
                        "Artikel) VALUES "
                        "('v1', 'Kasse 1', '2026-10-03T10:15:00.000', 2, 7.0, '1 3'), "
                        "('v2', 'Kasse 2', '2026-10-03T10:40:00.000', 2, 6.51, '4 7'), "
                        "('v3', 'Kasse 1', '2026-10-03T12:05:00.000', 2, 20.5, '6'), "
                        "('v0', 'Kasse 1', '2026-03-14T09:00:00.000', 1, 3.0, '8'), "
                        "('v9', 'Kasse 2', '2026-03-15T10:30:00.000', 1, 4.0, '9')")},
        {QStringLiteral("Stornos"),
         QStringLiteral("INSERT INTO Stornos VALUES ('s1', 'v2', 7, 1.5, 'Kasse 1', "
                        "'2026-10-03T12:30:00.000', 2, 'Falsch gescannt')")}};
}

// The rows into the table files of the folder; the failures, if any.
inline QStringList statistikBestandAnlegen(const TestDatenordner& ordner)
{
    QStringList fehler;
    for (const auto& [tabelle, sql] : statistikBestandSql())
        fehler += SqlAusfuehren(ordner.Datei(tabelle + QStringLiteral(".db")), sql);
    return fehler;
}
