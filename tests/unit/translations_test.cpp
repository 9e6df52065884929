// What a screen reader is told in each of the program's languages, each language's plural forms, and how the
// language is chosen from what gettext reads.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/control_table.h"
#include "tests/unit/stopwatch_fixture.h"
#include "translations/messages.h"
#include "translations/plural_forms.h"

namespace {

using translations::Messages;

// The forms of a count as each language's translators number them.
struct PluralRow {
  const char* language;
  std::vector<unsigned> forms;  // for kCounts
};
constexpr unsigned long long kCounts[] = {0, 1, 2, 4, 5, 11, 12, 14, 21, 22, 25, 101, 111, 112, 1000002};

class PluralForms : public testing::TestWithParam<PluralRow> {};

TEST_P(PluralForms, AsTheLanguageCounts) {
  std::vector<unsigned> forms;
  for (const unsigned long long n : kCounts)
    forms.push_back(translations::PluralForm(GetParam().language, n));
  EXPECT_EQ(forms, GetParam().forms);
}

INSTANTIATE_TEST_SUITE_P(Languages, PluralForms,
                         testing::Values(PluralRow{"de", {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
                                         PluralRow{"fr", {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
                                         PluralRow{"pt_BR", {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
                                         PluralRow{"pl", {2, 0, 1, 1, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 1}},
                                         PluralRow{"ru", {2, 0, 1, 1, 2, 2, 2, 2, 0, 1, 2, 0, 2, 2, 1}},
                                         PluralRow{"ja", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                                         PluralRow{"eo", {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}),
                         [](const auto& test) { return std::string(test.param.language); });

// What the real form tells a screen reader in one language.
struct SpokenRow {
  const char* language;  // as the user names it
  const char* description;
  std::vector<const char*> pushers;    // start/stop while empty, then "Start", "Stop", reset, close
  std::vector<const char*> seconds;    // the seconds display at 1, 2, 5 and 22
  const char* minutes;                 // at 0
  std::vector<const char*> announced;  // the first click, start, stop, reset
};

class SpokenInTheLanguage : public testing::TestWithParam<SpokenRow> {};

TEST_P(SpokenInTheLanguage, NamesCountsAndAnnouncements) {
  const SpokenRow& row = GetParam();
  Stopwatch watch;
  watch.form.setMessages(Messages::ForLanguages({row.language}));
  EXPECT_EQ(watch.form.inUserLanguage(watch.form.accessible().description), row.description);
  EXPECT_EQ(watch.form.inUserLanguage(watch.form.accessible().name), "Split Second") << "the product's name";

  std::vector<std::string> pushers{watch.form.cmdstart.accessibleName()};
  for (const char* word : {"Start", "Stop"}) {
    watch.form.cmdstart.setText(word);
    pushers.push_back(watch.form.cmdstart.accessibleName());
  }
  EXPECT_EQ(watch.form.cmdstart.text(), "Stop") << "the drawn word stays as it is";
  pushers.push_back(watch.form.cmdreset.accessibleName());
  pushers.push_back(watch.form.Label1.accessibleName());
  EXPECT_EQ(pushers, std::vector<std::string>(row.pushers.begin(), row.pushers.end()));

  std::vector<std::string> seconds;
  for (const char* count : {"1", "2", "5", "22"}) {
    watch.form.lblsec.setText(count);
    seconds.push_back(watch.form.lblsec.accessibleName());
  }
  EXPECT_EQ(seconds, std::vector<std::string>(row.seconds.begin(), row.seconds.end()));
  EXPECT_EQ(watch.form.lblmin.accessibleName(), row.minutes);

  const forms::AccessibleAnnouncements& timer = app::kTimerTable[0].announcements;
  std::vector<std::string> announced;
  for (const char* words :
       {app::kClickAnnouncements[0].words, timer.started, timer.stopped, app::kClickAnnouncements[1].words})
    announced.emplace_back(watch.form.inUserLanguage(words));
  EXPECT_EQ(announced, std::vector<std::string>(row.announced.begin(), row.announced.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, SpokenInTheLanguage,
    testing::Values(SpokenRow{"en_US.UTF-8",
                              "stopwatch",
                              {"Start/Stop", "Start", "Stop", "Reset", "Close"},
                              {"1 second", "2 seconds", "5 seconds", "22 seconds"},
                              "0 minutes",
                              {"Ready", "Started", "Stopped", "Reset to zero"}},
                    SpokenRow{"de_DE.UTF-8",
                              "Stoppuhr",
                              {"Start/Stopp", "Start", "Stopp", "Zurücksetzen", "Schließen"},
                              {"1 Sekunde", "2 Sekunden", "5 Sekunden", "22 Sekunden"},
                              "0 Minuten",
                              {"Bereit", "Gestartet", "Gestoppt", "Auf null zurückgesetzt"}},
                    SpokenRow{"es",
                              "cronómetro",
                              {"Iniciar/Detener", "Iniciar", "Detener", "Poner a cero", "Cerrar"},
                              {"1 segundo", "2 segundos", "5 segundos", "22 segundos"},
                              "0 minutos",
                              {"Listo", "Iniciado", "Detenido", "Puesto a cero"}},
                    SpokenRow{"fr_CA.UTF-8",
                              "chronomètre",
                              {"Démarrer/Arrêter", "Démarrer", "Arrêter", "Remettre à zéro", "Fermer"},
                              {"1 seconde", "2 secondes", "5 secondes", "22 secondes"},
                              "0 minute",
                              {"Prêt", "Démarré", "Arrêté", "Remis à zéro"}},
                    SpokenRow{"it_IT.UTF-8",
                              "cronometro",
                              {"Avvia/Ferma", "Avvia", "Ferma", "Azzera", "Chiudi"},
                              {"1 secondo", "2 secondi", "5 secondi", "22 secondi"},
                              "0 minuti",
                              {"Pronto", "Avviato", "Fermato", "Azzerato"}},
                    SpokenRow{"nl_NL.UTF-8",
                              "stopwatch",
                              {"Starten/Stoppen", "Starten", "Stoppen", "Op nul zetten", "Sluiten"},
                              {"1 seconde", "2 seconden", "5 seconden", "22 seconden"},
                              "0 minuten",
                              {"Klaar", "Gestart", "Gestopt", "Op nul gezet"}},
                    SpokenRow{"pl_PL.UTF-8",
                              "stoper",
                              {"Start/Stop", "Start", "Stop", "Zeruj", "Zamknij"},
                              {"1 sekunda", "2 sekundy", "5 sekund", "22 sekundy"},
                              "0 minut",
                              {"Gotowe", "Uruchomiono", "Zatrzymano", "Wyzerowano"}},
                    SpokenRow{"pt_BR.UTF-8",
                              "cronômetro",
                              {"Iniciar/Parar", "Iniciar", "Parar", "Zerar", "Fechar"},
                              {"1 segundo", "2 segundos", "5 segundos", "22 segundos"},
                              "0 minuto",
                              {"Pronto", "Iniciado", "Parado", "Zerado"}},
                    SpokenRow{"ru_RU.UTF-8",
                              "секундомер",
                              {"Старт/Стоп", "Старт", "Стоп", "Сброс", "Закрыть"},
                              {"1 секунда", "2 секунды", "5 секунд", "22 секунды"},
                              "0 минут",
                              {"Готово", "Запущено", "Остановлено", "Обнулено"}},
                    SpokenRow{"ja_JP.UTF-8",
                              "ストップウォッチ",
                              {"開始/停止", "開始", "停止", "リセット", "閉じる"},
                              {"1 秒", "2 秒", "5 秒", "22 秒"},
                              "0 分",
                              {"準備完了", "開始しました", "停止しました", "ゼロに戻しました"}},
                    SpokenRow{"zh_CN.UTF-8",
                              "秒表",
                              {"开始/停止", "开始", "停止", "归零", "关闭"},
                              {"1 秒", "2 秒", "5 秒", "22 秒"},
                              "0 分",
                              {"就绪", "已开始", "已停止", "已归零"}}),
    [](const auto& test) {
      std::string name = test.param.language;
      return name.substr(0, name.find('.'));
    });

TEST(SpokenInTheLanguage, EveryLanguageHasACatalogWithTheFormsItsRuleCounts) {
  for (const char* language : {"de", "es", "fr", "it", "nl", "pl", "pt_BR", "ru", "ja", "zh_CN"}) {
    const Messages messages = Messages::ForLanguages({language});
    EXPECT_EQ(messages.language(), language);
    // The last form the rule gives is in the catalog, and none beyond it is asked for.
    const unsigned last = translations::PluralFormCount(language) - 1;
    unsigned long long n = 0;
    while (translations::PluralForm(language, n) != last) ++n;
    EXPECT_NE(messages.plural("second", "seconds", n), "seconds") << language << " at " << n;
  }
}

// The languages gettext reads, then the catalog chosen from them.
struct ChoiceRow {
  const char* name;
  const char* messagesLocale;
  const char* languageVariable;  // null: unset
  std::vector<std::string> languages;
  const char* chosen;  // "" for English
};

class LanguageChoice : public testing::TestWithParam<ChoiceRow> {};

TEST_P(LanguageChoice, AsGettextReadsIt) {
  const ChoiceRow& row = GetParam();
  const std::vector<std::string> languages =
      translations::GettextLanguages(row.messagesLocale, row.languageVariable);
  EXPECT_EQ(languages, row.languages);
  EXPECT_EQ(Messages::ForLanguages(languages).language(), row.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LanguageChoice,
    testing::Values(
        ChoiceRow{"TheLocale", "de_DE.UTF-8", nullptr, {"de_DE.UTF-8"}, "de"},
        ChoiceRow{"TheCLocaleIgnoresLanguage", "C", "de", {}, ""},
        ChoiceRow{"CUtf8TakesLanguage", "C.UTF-8", "pl", {"pl"}, "pl"},
        ChoiceRow{"AnEmptyLanguageIsTheLocale", "ru_RU.UTF-8", "", {"ru_RU.UTF-8"}, "ru"},
        ChoiceRow{"TheFirstOfTheListWithACatalog",
                  "en_GB.UTF-8",
                  "sr@latin::zh_CN.UTF-8:de",
                  {"sr@latin", "zh_CN.UTF-8", "de"},
                  "zh_CN"},
        ChoiceRow{"ACountryFallsBackToItsLanguage", "fr_BE.UTF-8@euro", nullptr, {"fr_BE.UTF-8@euro"}, "fr"},
        ChoiceRow{"ALanguageIsNotOneOfItsCountries", "pt_PT.UTF-8", nullptr, {"pt_PT.UTF-8"}, ""},
        ChoiceRow{"AListEndsAtC", "en_US.UTF-8", "C:de", {"C", "de"}, ""},
        ChoiceRow{"English", "en_US.UTF-8", nullptr, {"en_US.UTF-8"}, ""}),
    [](const auto& test) { return std::string(test.param.name); });

// The same choice as GNU gettext's own (the C library's, through the gettext tool) for the same environment,
// reading the program's catalogs laid out as gettext looks for them.
struct GettextRow {
  const char* environment;
  const char* messagesLocale;  // what setlocale gives the messages category there
  const char* languageVariable;
};

class AgreesWithGettext : public testing::TestWithParam<GettextRow> {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::filesystem::temp_directory_path() / ("split-second-catalogs-" + std::to_string(getpid()));
    for (const auto& entry : std::filesystem::directory_iterator(STOPWATCH_CATALOG_DIR)) {
      const auto messages = folder_ / entry.path().stem() / "LC_MESSAGES";
      std::filesystem::create_directories(messages);
      std::filesystem::copy_file(entry.path(), messages / "split-second.mo");
    }
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

  static std::string gettext(const char* environment, const char* english) {
    const std::string command = std::string("env -i ") + environment + " TEXTDOMAINDIR=" + folder_.string() +
                                " gettext -d split-second '" + english + "'";
    FILE* output = popen(command.c_str(), "r");
    if (!output) return "(could not run gettext)";
    std::string said;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, output)) said += buffer;
    return pclose(output) == 0 ? said : "(gettext failed: " + said + ")";
  }

  static inline std::filesystem::path folder_;
};

TEST_P(AgreesWithGettext, ForTheSameEnvironment) {
  const GettextRow& row = GetParam();
  const Messages messages =
      Messages::ForLanguages(translations::GettextLanguages(row.messagesLocale, row.languageVariable));
  for (const char* english : {"Ready", "Reset to zero"})
    EXPECT_EQ(messages.text(english), gettext(row.environment, english)) << row.environment;
}

INSTANTIATE_TEST_SUITE_P(
    Environments, AgreesWithGettext,
    testing::Values(GettextRow{"LANG=C.UTF-8 LANGUAGE=pl", "C.UTF-8", "pl"},
                    GettextRow{"LANG=C LANGUAGE=pl", "C", "pl"},
                    GettextRow{"LANG=xx_YY.UTF-8 LANGUAGE=pl", "C", "pl"},  // a locale no system has is C
                    GettextRow{"LC_ALL=C.UTF-8 LANGUAGE=C:de", "C.UTF-8", "C:de"},
                    GettextRow{"LANG=C.UTF-8 LANGUAGE=xx:fr_CA.UTF-8:de", "C.UTF-8", "xx:fr_CA.UTF-8:de"},
                    GettextRow{"LANG=C.UTF-8 LANGUAGE=pt:zh:ru_UA@latin", "C.UTF-8", "pt:zh:ru_UA@latin"},
                    GettextRow{"LANG=C.UTF-8 LANGUAGE=pt_BR.UTF-8", "C.UTF-8", "pt_BR.UTF-8"}));

}  // namespace
