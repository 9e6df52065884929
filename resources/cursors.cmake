# Written by resources/draw (draw_artwork) together with the cursor files; redraw the artwork rather
# than editing this by hand. <name>.ico and <name>_scaled.ico hold each cursor's images.
set(STOPWATCH_CURSORS close reset startstop)
