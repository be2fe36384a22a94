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

A road whose jobs print in a queue puts them in the run's `jobs`, as the run's own are; the run
then checks them as its own, and asks the road:

    outcome(name)      None while the job is not over; "" when it printed, or why it did not
    whole_in_error(name)   whether the failed job is to be whole in its queue's Error folder
    failures_logged()  {job: (wall clock time, why)} of its failed jobs that the run's log does
                       not tell: those that failed at another station, or before they left
    accounted()        {job: sheets} accounted in a way that the run does not count, by project
    other_queues()     queues of the road's other stations, which the run checks as its own

`faults` maps each kind of fault to the stretches (0, 1, 2) in which it may strike; a road's own
programs (`programs`, each a faults.Program) are judged for growth in the stretch named by
`long_life`, in which no fault of the road kills them. `failures` maps the kinds to what a good
job may fail of in each, beside what the run's own table allows a job of its queues.

`tools` are the programs that the road runs, which the run finds before anything starts: it
fails, naming them, when one is missing. The run goes on in a network namespace of its own, with
every road, when a road has `own_network`; where it cannot have one, such a road is left out, and
`needs` says why.
`orderless` roads bring jobs without an order, whose job files name no project.
"""


class Road:
    name = ""
    faults = {}
    failures = {}
    long_life = 1
    own_network = False
    needs = ""
    tools = ()
    orderless = False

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

    def outcome(self, name):
        return self.run.jobs[name][0].outcome(name)

    def whole_in_error(self, name):
        return True

    def failures_logged(self):
        return {}

    def accounted(self):
        return {}

    def other_queues(self):
        return []
