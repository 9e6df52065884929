"""The program's languages as a screen reader hears them, and the locales to run it in.

A fresh machine has only the C locales, and a program started with LANG naming a locale the system lacks runs
in C, in English; the tests make the locales they need with localedef into a folder of their own, which the
program finds through LOCPATH, and leave the system's alone.
"""

import os
import subprocess
from concurrent.futures import ThreadPoolExecutor

# locale: window description, the displays at 0 (minutes, seconds, ticks), the pushers (start/stop while
# empty, reset, close), what the first click and a reset announce
SPOKEN = {
    "de_DE.UTF-8": ("Stoppuhr", ("0 Minuten", "0 Sekunden", "0 Ticks"), ("Start/Stopp", "Zurücksetzen", "Schließen"),
                    ("Bereit", "Auf null zurückgesetzt")),
    "es_ES.UTF-8": ("cronómetro", ("0 minutos", "0 segundos", "0 tics"), ("Iniciar/Detener", "Poner a cero", "Cerrar"),
                    ("Listo", "Puesto a cero")),
    "fr_FR.UTF-8": ("chronomètre", ("0 minute", "0 seconde", "0 tic"),
                    ("Démarrer/Arrêter", "Remettre à zéro", "Fermer"), ("Prêt", "Remis à zéro")),
    "it_IT.UTF-8": ("cronometro", ("0 minuti", "0 secondi", "0 tick"), ("Avvia/Ferma", "Azzera", "Chiudi"),
                    ("Pronto", "Azzerato")),
    "nl_NL.UTF-8": ("stopwatch", ("0 minuten", "0 seconden", "0 tikken"), ("Starten/Stoppen", "Op nul zetten", "Sluiten"),
                    ("Klaar", "Op nul gezet")),
    "pl_PL.UTF-8": ("stoper", ("0 minut", "0 sekund", "0 tyknięć"), ("Start/Stop", "Zeruj", "Zamknij"),
                    ("Gotowe", "Wyzerowano")),
    "pt_BR.UTF-8": ("cronômetro", ("0 minuto", "0 segundo", "0 tique"), ("Iniciar/Parar", "Zerar", "Fechar"),
                    ("Pronto", "Zerado")),
    "ru_RU.UTF-8": ("секундомер", ("0 минут", "0 секунд", "0 тиков"), ("Старт/Стоп", "Сброс", "Закрыть"),
                    ("Готово", "Обнулено")),
    "ja_JP.UTF-8": ("ストップウォッチ", ("0 分", "0 秒", "0 ティック"), ("開始/停止", "リセット", "閉じる"),
                    ("準備完了", "ゼロに戻しました")),
    "zh_CN.UTF-8": ("秒表", ("0 分", "0 秒", "0 滴答"), ("开始/停止", "归零", "关闭"), ("就绪", "已归零")),
}


def make_locales(folder, names):
    """Compiles each locale ("de_DE.UTF-8") into `folder`, for LOCPATH."""
    def make(name):
        source, charset = name.split(".")
        result = subprocess.run(["localedef", "-i", source, "-f", charset, os.path.join(folder, name)],
                                capture_output=True, text=True)
        if not os.path.isdir(os.path.join(folder, name)):
            raise RuntimeError(f"localedef could not make {name}: {result.stderr.strip()}")
    with ThreadPoolExecutor(max_workers=4) as pool:
        list(pool.map(make, names))
