"""What the fault run asks of a road besides the queues: its jobs, its faults and its checks.

A road is made with the run before anything starts. The run calls, in this order:

    environment()      what the station's programs need in their environment, beside the run's
    queues()           further queues of ShopFloor, which the run checks as it checks its own
    set_up()           before ShopFloor and plotter start
    make_job(number, scratch)   for each job number that falls to the road
    tick()             every half second, while the run waits: restart, collect outcomes
    inject(kind)       one fault of `faults`, returning when it is over
    pending()          the names of the road's jobs that are not over yet
    stop()             once every job is over and the station's programs have ended
    check()            the road's findings, printed; returns its faults, one text each

`faults` maps each kind of fault to the stretches (0, 1, 2) in which it may strike; a road's own
programs (`programs`, each a faults.Program) are judged for growth in the stretch named by
`long_life`, in which no fault of the road kills them. `failures` maps the kinds to what a good
job may fail of in each, as the run's own table does.
"""


class Road:
    name = ""
    faults = {}
    failures = {}
    long_life = 1

    def __init__(self, run):
        self.run = run
        self.programs = []

    def environment(self):
        return {}

    def queues(self):
        return []

    def set_up(self):
        pass

    def make_job(self, number, scratch):
        raise NotImplementedError

    def tick(self):
        pass

    def inject(self, kind):
        raise NotImplementedError

    def pending(self):
        return []

    def stop(self):
        pass

    def check(self):
        return []
