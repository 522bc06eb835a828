#pragma once
// The statistics of one bazaar, active or ended, read from the tables: its
// sales and takings per hour and per till from the journal, the average
// sale, the cancellations, the sell-through of each vendor and the figures
// of five price bands. The vendors and sold flags are those the settlement
// uses (TVeoFruehereBoerse, TVeoAbrechnung): articles whose vendor was
// deleted count as "Ohne Anbieter", deleted articles not at all, and the
// sold flags are net of cancellations already.

#include "data/VeoBoersenInfo.h"
#include "data/VeoDatenBank.h"

#include "platform/Fehler.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// One bar of the hours or the tills.
struct TVeoStatistikGruppe
{
    QString Name;     // the till; for an hour the start as text
    QDateTime Stunde; // the start of the hour (invalid for a till)
    int32_t Verkaeufe = 0;
    double Einnahmen = 0.0; // its sales less the cancellations made then or there
};

// How much of what a vendor (or a price band) offered was sold.
struct TVeoStatistikQuote
{
    QString Name;       // a vendor: "MK (Maria Keller)", "Ohne Anbieter"
    int32_t Nummer = 0; // the vendor's number; 0 without vendor
    int32_t Angeboten = 0;
    int32_t Verkauft = 0;
    double Umsatz = 0.0; // the sold articles' prices
    // Sold of offered, 0 to 1 (0 when nothing is offered).
    double Quote() const { return Angeboten > 0 ? double(Verkauft) / Angeboten : 0.0; }
};

class TVeoStatistik
{
public:
    // The upper bounds of the price bands (inclusive); the last band is open.
    static constexpr std::array<double, 4> kPreisgrenzen{2.0, 5.0, 10.0, 20.0};
    static constexpr int kPreisklassen = int(kPreisgrenzen.size()) + 1;
    // How many vendors the best and the worst list hold at most.
    static constexpr int kRangliste = 10;

    // Reads through db (not owned).
    explicit TVeoStatistik(TVeoDatenbank& db) : m_Db(db) {}

    // Computes every figure of the bazaar anew; false with *fehler filled
    // when the tables could not be read (the figures are then cleared).
    bool Berechnen(const TVeoBoersenZeile& boerse, TVeoFehler* fehler = nullptr);

    TVeoBoersenInfo Info;

    // The journal.
    int32_t Verkaeufe = 0;
    double Verkaufssumme = 0.0; // the sales as they were closed
    int32_t Stornos = 0;        // cancelled articles
    double Stornosumme = 0.0;
    double Einnahmen = 0.0;    // net: sales less cancellations
    double Durchschnitt = 0.0; // of a sale as it was closed; 0 without sales
    double StornoAnteil = 0.0; // cancelled of the sales' sum, 0 to 1
    // Every hour from the first to the last in the journal (empty ones
    // included), and the tills by name.
    std::vector<TVeoStatistikGruppe> Stunden;
    std::vector<TVeoStatistikGruppe> Kassen;

    // The articles (not deleted).
    int32_t Angeboten = 0;
    int32_t Verkauft = 0;
    double Umsatz = 0.0; // of the sold articles
    // The vendors, the best sell-through first (then more sold, more
    // turnover, lower number); articles without vendor apart.
    std::vector<TVeoStatistikQuote> Anbieter;
    TVeoStatistikQuote OhneAnbieter;
    // The first kRangliste vendors, and the last ones not among them,
    // the worst first.
    std::vector<TVeoStatistikQuote> Beste() const;
    std::vector<TVeoStatistikQuote> Schwaechste() const;
    // Up to 2, over 2 to 5, over 5 to 10, over 10 to 20, over 20.
    std::array<TVeoStatistikQuote, kPreisklassen> Preisklassen;
    // The band of a price.
    static int Preisklasse(double preis);

private:
    void leeren();
    bool journalLesen(int32_t boersenNummer, TVeoFehler* fehler);
    bool artikelLesen(const TVeoBoersenZeile& boerse, TVeoFehler* fehler);

    TVeoDatenbank& m_Db;
};
