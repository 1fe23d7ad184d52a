#!/usr/bin/python3
"""A real SMTP server for the mail tests (aiosmtpd) on 127.0.0.1 and a free port
(or the one --port names).

Prints the port once it listens; every message it accepts is written to
--out as N.eml (the bytes as received) and N.env (MAIL FROM, then each RCPT TO)
before the server answers 250, so the test reads them as soon as Send returns.
Every login tried adds a line to --out's "logins" before the server answers it.
"""
import argparse
import asyncio
import os
import socket
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Handler:
    def __init__(self, args):
        self.args = args
        self.count = 0

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if address in self.args.refuse_from:
            return "553 5.1.8 sender refused"
        envelope.mail_from = address
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.args.refuse_rcpt:
            return "550 5.1.1 no such user"
        if address in self.args.refuse_rcpt_later:
            return "451 4.3.0 mailbox busy, try again later"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.args.out, str(self.count))
        with open(base + ".eml.tmp", "wb") as f:
            f.write(envelope.original_content)
        with open(base + ".env", "w") as f:
            f.write(envelope.mail_from + "\n")
            for r in envelope.rcpt_tos:
                f.write(r + "\n")
            f.write("AUTH " + str(bool(session.authenticated)) + "\n")
        os.rename(base + ".eml.tmp", base + ".eml")
        return "250 Message accepted"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--out", required=True)
    p.add_argument("--mode", choices=["starttls", "implicit", "plain"], default="starttls")
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--user", default="")
    p.add_argument("--password", default="")
    p.add_argument("--refuse-from", action="append", default=[])
    p.add_argument("--refuse-rcpt", action="append", default=[])
    p.add_argument("--refuse-rcpt-later", action="append", default=[])
    p.add_argument("--port", type=int, default=0)
    args = p.parse_args()

    ctx = None
    if args.mode != "plain":
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(args.cert, args.key)

    def authenticator(server, session, envelope, mechanism, auth_data):
        # Every login tried, one line each, so a test can count them.
        with open(os.path.join(args.out, "logins"), "a") as f:
            f.write(mechanism + "\n")
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == args.user
              and auth_data.password.decode() == args.password)
        return AuthResult(success=ok, handled=False)

    handler = Handler(args)

    def factory():
        kwargs = dict(hostname="localhost", authenticator=authenticator,
                      auth_required=bool(args.user), auth_require_tls=False)
        if args.mode == "starttls":
            kwargs.update(tls_context=ctx, require_starttls=bool(args.user), auth_require_tls=True)
        return SMTP(handler, **kwargs)

    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind(("127.0.0.1", args.port))
    sock.listen(16)

    async def serve():
        loop = asyncio.get_running_loop()
        server = await loop.create_server(factory, sock=sock,
                                          ssl=ctx if args.mode == "implicit" else None)
        print(sock.getsockname()[1], flush=True)
        # The test ends the server by closing its stdin.
        await loop.run_in_executor(None, sys.stdin.read)
        server.close()

    asyncio.run(serve())


if __name__ == "__main__":
    main()
