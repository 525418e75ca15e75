// The start-up benchmark's anchor: a bare Motif application. It opens the display, makes a main
// window under its shell, realizes it, syncs with the server and then waits for its end as the
// modeller waits for its user.
#include <Xm/MainW.h>
#include <Xm/Xm.h>

int main(int argc, char** argv)
{
    XtAppContext app;
    Arg args[3];
    XtSetArg(args[0], XmNtitle, "bare motif");
    XtSetArg(args[1], XmNwidth, 640);
    XtSetArg(args[2], XmNheight, 480);
    Widget shell = XtAppInitialize(&app, "BareMotif", nullptr, 0, &argc, argv, nullptr, args, 3);
    Widget principale = XmCreateMainWindow(shell, (char*)"main", nullptr, 0);
    XtManageChild(principale);
    XtRealizeWidget(shell);
    XSync(XtDisplay(shell), False);
    XtAppMainLoop(app);
    return 0;
}
