#!/usr/bin/perl
# fake-settings-portal.pl SCHEME [DELAY]: the desktop's settings portal on
# the session bus, as far as the colour scheme goes: Read gives
# "org.freedesktop.appearance" "color-scheme" as SCHEME (1 dark, 2 light),
# DELAY seconds late (a desktop still starting),
# and each line read from standard input becomes the new scheme, announced
# by SettingChanged. Prints "ready" once the portal's name is owned; ends
# with standard input.
use strict;
use warnings;

package FakeSettingsPortal;
use base qw(Net::DBus::Object);
use Net::DBus qw(:typing);
use Net::DBus::Exporter qw(org.freedesktop.portal.Settings);

dbus_method("Read", ["string", "string"], [["variant"]]);
dbus_signal("SettingChanged", ["string", "string", ["variant"]]);

sub new {
  my ($class, $service, $scheme, $delay) = @_;
  my $self = $class->SUPER::new($service, "/org/freedesktop/portal/desktop");
  $self->{scheme} = $scheme;
  $self->{delay} = $delay;
  bless $self, $class;
  return $self;
}

sub Read {
  my ($self, $group, $key) = @_;
  die "no setting $group $key\n" unless $group eq "org.freedesktop.appearance" && $key eq "color-scheme";
  select(undef, undef, undef, $self->{delay}) if $self->{delay};
  # Read nests the value in a second variant, as the portal does.
  return dbus_variant(dbus_uint32($self->{scheme}));
}

sub change {
  my ($self, $scheme) = @_;
  $self->{scheme} = $scheme;
  $self->emit_signal("SettingChanged", "org.freedesktop.appearance", "color-scheme", dbus_uint32($scheme));
}

package main;
use Net::DBus;
use Net::DBus::Callback;
use Net::DBus::Reactor;

$| = 1;
my $bus = Net::DBus->session;
my $service = $bus->export_service("org.freedesktop.portal.Desktop");
my $portal = FakeSettingsPortal->new($service, $ARGV[0] // 0, $ARGV[1] // 0);
my $reactor = Net::DBus::Reactor->main;
$reactor->add_read(fileno(STDIN), Net::DBus::Callback->new(method => sub {
  my $line = <STDIN>;
  if (!defined $line) {
    $reactor->shutdown;
    return;
  }
  chomp $line;
  $portal->change($line);
}));
print "ready\n";
$reactor->run;
