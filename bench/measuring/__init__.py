"""The bench's parts, one job to a module; bench/measure.py runs them in order."""



