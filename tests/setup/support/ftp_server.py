#!/usr/bin/python3
"""The update server of the set-up tests: Debian's pyftpdlib on 127.0.0.1.

Serves ROOT to one throwaway account on a free high port, written to
PORT_FILE once it listens. Every command it receives goes to LOG, one line
each (the argument of PASS never). Switches for the faults the tests need:

  --tls offer|require   TLS on the certificate CERT/KEY: offered, or demanded
                        before the login (default: plain FTP, no AUTH)
  --stall-retr          never answer a RETR, so the client's timeout must end it
  --truncate NAME       a RETR of NAME sends half the file, then aborts (426)

and for the hostile servers the set-up must survive:

  --trickle             every RETR sends its file two bytes a second
  --answer-all BYTES    every RETR, of any name, is answered with BYTES bytes
                        (and SIZE with that size)
  --hide-size           SIZE is never answered with a size (502)

The server ends by itself after --lifetime seconds (default 120), whatever
the test does.
"""
import argparse
import os
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class HalfThenFail:
    """A producer that gives half the bytes and then fails the transfer."""

    def __init__(self, data):
        self.data = data[: len(data) // 2]
        self.sent = False

    def more(self):
        if not self.sent:
            self.sent = True
            return self.data
        raise RuntimeError("transfer cut by the test server")


class Trickle:
    """A producer that gives two bytes a second."""

    def __init__(self, data):
        self.data = data

    def more(self):
        if not self.data:
            return b""
        time.sleep(1)
        chunk, self.data = self.data[:2], self.data[2:]
        return chunk


class Generated:
    """A producer of `size` bytes made on the fly."""

    def __init__(self, size):
        self.left = size

    def more(self):
        n = min(self.left, 65536)
        self.left -= n
        return b"7" * n


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--user", required=True)
    p.add_argument("--password", required=True)
    p.add_argument("--port-file", required=True)
    p.add_argument("--log", required=True)
    p.add_argument("--tls", choices=["none", "offer", "require"], default="none")
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--stall-retr", action="store_true")
    p.add_argument("--truncate")
    p.add_argument("--trickle", action="store_true")
    p.add_argument("--answer-all", type=int)
    p.add_argument("--hide-size", action="store_true")
    p.add_argument("--lifetime", type=float, default=120)
    a = p.parse_args()

    ender = threading.Timer(a.lifetime, lambda: os._exit(0))
    ender.daemon = True
    ender.start()

    base = FTPHandler
    if a.tls != "none":
        from pyftpdlib.handlers import TLS_FTPHandler
        base = TLS_FTPHandler

    log = open(a.log, "a", buffering=1)

    class Handler(base):
        use_sendfile = False

        def pre_process_command(self, line, cmd, arg):
            shown = "PASS ****" if cmd == "PASS" else line
            log.write(shown + "\n")
            return super().pre_process_command(line, cmd, arg)

        def ftp_SIZE(self, path):
            if a.hide_size:
                self.respond("502 SIZE not answered here.")
                return None
            if a.answer_all is not None:
                self.respond("213 %d" % a.answer_all)
                return None
            return super().ftp_SIZE(path)

        def ftp_RETR(self, file):
            if a.stall_retr:
                return None
            if a.answer_all is not None:
                self.push_dtp_data(Generated(a.answer_all), isproducer=True, cmd="RETR")
                return file
            if a.trickle:
                with open(file, "rb") as f:
                    data = f.read()
                self.push_dtp_data(Trickle(data), isproducer=True, cmd="RETR")
                return file
            if a.truncate and os.path.basename(file) == a.truncate:
                with open(file, "rb") as f:
                    data = f.read()
                self.push_dtp_data(HalfThenFail(data), isproducer=True, cmd="RETR")
                return file
            return super().ftp_RETR(file)

    if a.tls != "none":
        from OpenSSL import SSL
        from pyftpdlib.handlers import TLS_DTPHandler

        class DataHandler(TLS_DTPHandler):
            # pyftpdlib closes a data channel that turns readable before its
            # transfer command, which is what a client's TLS handshake on a
            # fresh passive connection does (libcurl connects, then sends
            # RETR): let the handshake run instead.
            def readable(self):
                if self._ssl_accepting and not self._ssl_established:
                    return True
                return super().readable()

        Handler.dtp_handler = DataHandler
        # TLS 1.2: pyftpdlib's data channels do not take TLS 1.3 session reuse.
        Handler.ssl_options = Handler.ssl_options | SSL.OP_NO_TLSv1_3
        Handler.certfile = a.cert
        Handler.keyfile = a.key
        Handler.tls_control_required = a.tls == "require"
        Handler.tls_data_required = a.tls == "require"

    auth = DummyAuthorizer()
    auth.add_user(a.user, a.password, homedir=a.root, perm="elr")
    Handler.authorizer = auth
    Handler.passive_ports = None
    Handler.banner = "test update server"
    server = FTPServer(("127.0.0.1", 0), Handler)
    port = server.socket.getsockname()[1]
    tmp = a.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write("%d\n" % port)
    os.rename(tmp, a.port_file)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
